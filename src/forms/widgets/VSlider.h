#pragma once

#include <QSlider>

#include <functional>

namespace marquetrix {
class SliderModel;
}

/// The gallery's vertical slider: a view of a SliderModel with Max at the top. The user moves it by dragging the
/// thumb, by clicking the track (one step toward the click, repeated while held) and by keys (arrows and page keys
/// one step, Home to the top, End to the bottom).
class VSlider : public QSlider {
    Q_OBJECT
public:
    using Runner = std::function<void(const std::function<void()>&)>;

    explicit VSlider(QWidget* parent);

    void bind(marquetrix::SliderModel* model, Runner run);
    /// Shows the model's bounds and position (after the model changed).
    void syncFromModel();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    marquetrix::SliderModel* m_model = nullptr;
    Runner m_run;
    bool m_syncing = false;
};
