#include "forms/GalleryPanel.h"

GalleryPanel::GalleryPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnASCII"));
    resize(529, 401);
}

void GalleryPanel::StartUpLoad()
{
}

void GalleryPanel::LoadGroup()
{
}
