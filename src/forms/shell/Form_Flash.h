#pragma once

#include <QWidget>

#include <cstdint>

class QTimer;

/// The splash window: a picture that stays on top while the program starts, then fades out and destroys itself.
class TfrmFlash : public QWidget {
    Q_OBJECT
public:
    TfrmFlash();
    ~TfrmFlash() override;

    /// Timer ticks handled so far; the start-up sequence sets it to 0 right before the event loop.
    std::int32_t TickCount = 0;

    /// The opacity from 0 (invisible) to 255 (opaque).
    int opacityValue() const { return m_opacity; }

    QTimer* timInit = nullptr;

    /// One tick of the 50 ms timer: after 15 ticks the opacity drops by 6 a tick; the 55th tick hides the splash
    /// and releases it once the handler has returned.
    void timInitTimer();

private:
    int m_opacity = 255;
};

/// The one splash window, while it exists.
extern TfrmFlash* frmFlash;
