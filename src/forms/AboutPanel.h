#pragma once

#include <QWidget>

/// Placeholder panel; its own module fills it.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent);

Q_SIGNALS:
    /// A mouse press on the logo `Image2`, at pos inside the logo: the main window moves or sizes itself.
    void logoPressed(QPoint pos);
};
