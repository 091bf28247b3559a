#include "forms/ConverterPanel.h"

ConverterPanel::ConverterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnToolPic"));
    resize(529, 401);
}
