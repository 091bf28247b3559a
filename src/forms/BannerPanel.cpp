#include "forms/BannerPanel.h"

BannerPanel::BannerPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnToolText"));
    resize(529, 401);
}
