#include "forms/AboutPanel.h"

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnHelpAbout"));
    resize(505, 361);
}
