#pragma once

#include <QWidget>

/// Placeholder panel; its own module fills it.
class ConverterPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConverterPanel(QWidget* parent);
};
