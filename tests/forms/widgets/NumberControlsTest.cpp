// The gallery's number box and slider alone: our widgets over the value models they view, linked without the core
// library and without the program's state. The two models stand for one picture number as the navigator joins them:
// picture n at slider position Max + 1 - n, Max at the top.
#include "forms/widgets/SpinBox.h"

#include "core/SliderModel.h"
#include "core/SpinModel.h"
#include "forms/widgets/VSlider.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Types text over whatever the box shows, as a user who selected it first.
void typeInto(SpinBox& spin, const QString& text)
{
    spin.editor()->selectAll();
    QTest::keyClicks(spin.editor(), text);
}

class NumberControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        spinModel.onChange = [this] { sliderModel.setPosition(sliderModel.Max() + 1 - spinModel.value()); };
        sliderModel.onChange = [this] { spinModel.setValue(sliderModel.Max() - sliderModel.Position() + 1); };
        // Every change the user makes runs through here, and both controls then show their models, as the gallery
        // brings its controls in line after each change.
        const auto runner = [this](const std::function<void()>& change) {
            change();
            spin->syncFromModel();
            slider->syncFromModel();
        };
        spin->bind(&spinModel, runner);
        slider->bind(&sliderModel, runner);
        runner([this] { sliderModel.setPosition(sliderModel.Max()); });
        window.show();
    }

    QWidget window;
    SpinBox* spin = new SpinBox(&window);
    VSlider* slider = new VSlider(&window);
    marquetrix::SpinModel spinModel;
    marquetrix::SliderModel sliderModel;
};

TEST_F(NumberControls, StartAtPictureOneWithTheSliderAtTheTop)
{
    EXPECT_EQ(spin->editor()->text(), QStringLiteral("1"));
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 100);
}

struct Move {
    const char* name;
    std::function<void(SpinBox&, VSlider&)> act;
    const char* box;
    int position;
};

const Move Moves[] = {
    {"TypedNumberMovesTheSlider", [](SpinBox& spin, VSlider&) { typeInto(spin, "5"); }, "5", 96},
    {"TypedZeroShowsPictureOne", [](SpinBox& spin, VSlider&) { typeInto(spin, "0"); }, "1", 100},
    {"TypedNumberAboveMaxShowsTheLast", [](SpinBox& spin, VSlider&) { typeInto(spin, "500"); }, "100", 1},
    {"LettersAreNotTaken", [](SpinBox& spin, VSlider&) { typeInto(spin, "x"); }, "1", 100},
    {"UpArrowStepsByOne", [](SpinBox& spin, VSlider&) { QTest::keyClick(&spin, Qt::Key_Up); }, "2", 99},
    {"PageUpStepsByTen", [](SpinBox& spin, VSlider&) { QTest::keyClick(&spin, Qt::Key_PageUp); }, "11", 90},
    {"EndTakesTheSliderToTheBottom", [](SpinBox&, VSlider& slider) { QTest::keyClick(&slider, Qt::Key_End); }, "100",
     1},
    {"HomeTakesTheSliderBackToTheTop",
     [](SpinBox& spin, VSlider& slider) {
         typeInto(spin, "40");
         QTest::keyClick(&slider, Qt::Key_Home);
     },
     "1", 100},
    {"SliderKeyDownShowsTheNextPicture", [](SpinBox&, VSlider& slider) { QTest::keyClick(&slider, Qt::Key_Down); }, "2",
     99},
};

class NumberControlMoves : public NumberControls, public ::testing::WithParamInterface<Move> {};

TEST_P(NumberControlMoves, BothControlsShowTheSamePicture)
{
    GetParam().act(*spin, *slider);
    EXPECT_EQ(spin->editor()->text(), QString::fromLatin1(GetParam().box));
    EXPECT_EQ(slider->value(), GetParam().position);
    EXPECT_EQ(spinModel.text(), std::string(GetParam().box));
    EXPECT_EQ(sliderModel.Position(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Moves, NumberControlMoves, ::testing::ValuesIn(Moves),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NumberControls, ShowTheBoundsTheModelsAreGiven)
{
    spinModel.setMax(3);
    sliderModel.setMax(3);
    spin->syncFromModel();
    slider->syncFromModel();
    EXPECT_EQ(slider->maximum(), 3);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(spin->editor()->text(), QStringLiteral("1"));
    // One picture still leaves the slider two positions.
    sliderModel.setMax(1);
    slider->syncFromModel();
    EXPECT_EQ(slider->maximum(), 2);
}

} // namespace
