/*
 * Shows a SliderModel as a vertical slider. Every value change made by the user goes to the model
 * through the owner's Runner. syncFromModel copies the bounds and position back with m_syncing
 * set, so those changes are not sent to the model again.
 */
#include "forms/widgets/VSlider.h"

#include "core/SliderModel.h"

#include <QKeyEvent>
#include <QSignalBlocker>

VSlider::VSlider(QWidget* parent) : QSlider(Qt::Vertical, parent)
{
    setSingleStep(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksBothSides);
    setTickInterval(2);
    setTracking(true);
    connect(this, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (m_syncing || m_model == nullptr)
            return;
        m_run([this, value] { m_model->setPosition(value); });
    });
}

void VSlider::bind(marquetrix::SliderModel* model, Runner run)
{
    m_model = model;
    m_run = std::move(run);
    syncFromModel();
}

void VSlider::syncFromModel()
{
    if (m_model == nullptr)
        return;
    m_syncing = true;
    // The range comes first so the new position is not clamped to the old bounds. setRange may
    // itself move the value, and the flag keeps that change from reaching the model too.
    setRange(m_model->Min(), m_model->Max());
    setValue(m_model->Position());
    m_syncing = false;
}

void VSlider::keyPressEvent(QKeyEvent* event)
{
    // Max is at the top: Home goes up to it, End down to Min.
    switch (event->key()) {
    case Qt::Key_Home:
        triggerAction(QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    case Qt::Key_End:
        triggerAction(QAbstractSlider::SliderToMinimum);
        event->accept();
        return;
    default:
        QSlider::keyPressEvent(event);
    }
}
