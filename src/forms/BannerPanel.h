#pragma once

#include <QWidget>

/// Placeholder panel; its own module fills it.
class BannerPanel : public QWidget {
    Q_OBJECT
public:
    explicit BannerPanel(QWidget* parent);
};
