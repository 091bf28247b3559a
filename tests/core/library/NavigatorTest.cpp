/*
 * Checks the value rules of the slider and spin-box models, then drives a Navigator over category
 * folders built on disk. The model tables apply one action to a fresh model and compare its
 * bounds, value and the number of onChange calls. NavigatorTest lays the library out under Data,
 * builds its catalogue and runs the start-up load, sharing one GalleryState with the navigator.
 * Each navigator check reads that state's PicIndex together with the shown picture's first line,
 * the spin text and whether previous and next are enabled. Later groups cover encodings, deletion
 * recounts, repair at start-up and additions.
 */
#include "library/Navigator.h"

#include "LibraryFixtures.h"
#include "core/Error.h"
#include "core/SliderModel.h"
#include "core/SpinModel.h"
#include "library/Catalogue.h"
#include "library/LibraryTransaction.h"
#include "support/TestSupport.h"
#include "text/CodePage.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using marquetrix::Navigator;
using marquetrix::SliderModel;
using marquetrix::SpinModel;

namespace {

// --- The slider's value rules -------------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    // Applied to a new SliderModel; the remaining fields are the expected max, position and number
    // of onChange calls.
    std::function<void(SliderModel&)> act;
    int max;
    int position;
    int fired;
};

// A new slider starts at max 100 and position 72. A max below 2 becomes 2, and positions are held
// within 1..max. A request outside the range fires even when the limited position equals the
// current one, as the second call of the last case shows.
const SliderCase SliderCases[] = {
    {"SameMaxDoesNothing", [](SliderModel& s) { s.setMax(100); }, 100, 72, 0},
    {"MaxBelowPositionMovesIt", [](SliderModel& s) { s.setMax(50); }, 50, 50, 1},
    {"MaxAbovePositionKeepsIt", [](SliderModel& s) { s.setMax(500); }, 500, 72, 0},
    {"MaxZeroBecomesTwo", [](SliderModel& s) { s.setMax(0); }, 2, 2, 1},
    {"MaxOneBecomesTwo", [](SliderModel& s) { s.setMax(1); }, 2, 2, 1},
    {"NegativeMaxBecomesTwo", [](SliderModel& s) { s.setMax(-7); }, 2, 2, 1},
    {"SamePositionDoesNothing", [](SliderModel& s) { s.setPosition(72); }, 100, 72, 0},
    {"NewPositionFires", [](SliderModel& s) { s.setPosition(10); }, 100, 10, 1},
    {"PositionAboveMaxIsLimitedAndFires", [](SliderModel& s) { s.setPosition(1000); }, 100, 100, 1},
    {"PositionBelowMinIsLimitedAndFires", [](SliderModel& s) { s.setPosition(-5); }, 100, 1, 1},
    {"OutsideRequestFiresAtTheBoundToo",
     [](SliderModel& s) {
         s.setPosition(100);
         s.setPosition(101);
     },
     100, 100, 2},
};

class SliderCases_ : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderCases_, FollowsTheSlidersRules)
{
    SliderModel slider;
    int fired = 0;
    // Counts every onChange call made while the case's action runs.
    slider.onChange = [&fired] { ++fired; };
    GetParam().act(slider);
    EXPECT_EQ(slider.Min(), 1);
    EXPECT_EQ(slider.Max(), GetParam().max);
    EXPECT_EQ(slider.Position(), GetParam().position);
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(SliderModel, SliderCases_, ::testing::ValuesIn(SliderCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The spin box's value rules -----------------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    // Applied to a new SpinModel; the remaining fields are the expected bounds, text, value read
    // and number of onChange calls.
    std::function<void(SpinModel&)> act;
    std::int64_t min;
    std::int64_t max;
    std::string text;
    std::int64_t value;
    int fired;
};

// A new spin box has bounds 1..100 and text "1". setValue and stepBy limit to the bounds and fire
// only when the text changes. setText takes any text unlimited, and unreadable text reads as the
// minimum. A max of 0 pulls the minimum to 0, and it stays 0 when the max is raised again.
const SpinCase SpinCases[] = {
    {"SetValueWithinBounds", [](SpinModel& s) { s.setValue(42); }, 1, 100, "42", 42, 1},
    {"SameTextDoesNotFire", [](SpinModel& s) { s.setValue(1); }, 1, 100, "1", 1, 0},
    {"ValueAboveMaxIsLimited", [](SpinModel& s) { s.setValue(500); }, 1, 100, "100", 100, 1},
    {"ValueBelowMinIsLimited", [](SpinModel& s) { s.setValue(-3); }, 1, 100, "1", 1, 0},
    {"MaxZeroPullsMinDown", [](SpinModel& s) { s.setMax(0); }, 0, 0, "1", 1, 0},
    {"EqualBoundsLimitNothing",
     [](SpinModel& s) {
         s.setMax(0);
         s.setValue(7);
     },
     0, 0, "7", 7, 1},
    {"LowerMaxLimitsTheValue",
     [](SpinModel& s) {
         s.setValue(80);
         s.setMax(20);
     },
     1, 20, "20", 20, 2},
    {"MaxRaisedLaterKeepsMinZero",
     [](SpinModel& s) {
         s.setMax(0);
         s.setMax(9);
         s.setValue(-4);
     },
     0, 9, "0", 0, 1},
    {"TypedTextFires", [](SpinModel& s) { s.setText("12"); }, 1, 100, "12", 12, 1},
    {"TypedTextIsNotLimited", [](SpinModel& s) { s.setText("99999999999"); }, 1, 100, "99999999999", 99999999999, 1},
    {"TypedNegative", [](SpinModel& s) { s.setText("-5"); }, 1, 100, "-5", -5, 1},
    {"NoNumberReadsAsMin", [](SpinModel& s) { s.setText("abc"); }, 1, 100, "abc", 1, 1},
    {"SignAloneReadsAsMin", [](SpinModel& s) { s.setText("-"); }, 1, 100, "-", 1, 1},
    {"EmptyTextBecomesMinWhenRead", [](SpinModel& s) { s.setText(""); }, 1, 100, "1", 1, 2},
    {"StepUp", [](SpinModel& s) { s.stepBy(10); }, 1, 100, "11", 11, 1},
    {"StepBelowMinStops", [](SpinModel& s) { s.stepBy(-1); }, 1, 100, "1", 1, 0},
};

class SpinCases_ : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinCases_, FollowsTheSpinBoxRules)
{
    SpinModel spin;
    int fired = 0;
    spin.onChange = [&fired] { ++fired; };
    GetParam().act(spin);
    const std::int64_t value = spin.value(); // reading may fire for an empty text, so it is counted
    EXPECT_EQ(spin.Min(), GetParam().min);
    EXPECT_EQ(spin.Max(), GetParam().max);
    EXPECT_EQ(spin.text(), GetParam().text);
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(fired, GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(SpinModel, SpinCases_, ::testing::ValuesIn(SpinCases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The navigator over a real category folder --------------------------------------------------------------------

struct Shown {
    // The spin text is the text shown in the box, while previous and next say whether those
    // buttons are enabled.
    int picIndex;
    std::string picture; // first line of the shown picture, "" for an empty one
    std::string spin;
    bool previous;
    bool next;

    // Equality and the stream operator let EXPECT_EQ compare Shown values and print them on
    // failure.
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << "{PicIndex " << s.picIndex << ", picture '" << s.picture << "', spin '" << s.spin << "', prev "
               << s.previous << ", next " << s.next << "}";
}

class NavigatorTest : public ::testing::Test {
protected:
    void load(const std::map<int, int>& pictures)
    {
        libraryfixtures::MakeFolder(dir, pictures);
        // Clears the shared state so that a case starts from zero values before the start-up load
        // fills it.
        state = {};
        // The start-up load reads Data/1.txt under the program folder: lay the folder out that way.
        testsupport::WriteBytes(dir.file("Data/1.txt"), testsupport::ReadBytes(dir.file("1.txt")));
        for (const auto& [group, count] : pictures)
            testsupport::WriteBytes(dir.file("Data/" + std::to_string(group) + ".txt"),
                                    testsupport::ReadBytes(dir.file(std::to_string(group) + ".txt")));
        // The catalogue is built inside Data, because StartUpLoad takes that folder as the
        // library.
        marquetrix::BuildCatalogue(marquetrix::LibraryFolder(dir.file("Data")));
        nav.StartUpLoad(marquetrix::LibraryFolder(dir.file("Data")));
    }

    Shown shown()
    {
        // Reads the shown picture's lines from the navigator, but the index from the shared state,
        // which is where the navigator keeps it.
        const auto& lines = nav.pictureLines();
        return {state.PicIndex, lines.empty() ? std::string() : lines.front(), nav.spin().text(), nav.previousEnabled(),
                nav.nextEnabled()};
    }

    void chooseCategory(int group)
    {
        // GroupId and GroupFile must be set before LoadGroup, which reads the category to load
        // from the shared state.
        state.GroupId = group;
        state.GroupFile = dir.file("Data/" + std::to_string(group) + ".txt");
        nav.LoadGroup();
    }

    testsupport::TempDir dir;
    // Declared before nav so it is constructed first; the navigator is built on this state.
    marquetrix::GalleryState state;
    Navigator nav{state};
};

// With five pictures the slider's max is 5, and it starts at the top position 5, which shows
// picture 1. The spin box shows 1, and previous is disabled.
TEST_F(NavigatorTest, StartUpShowsPictureOneOfCategoryOne)
{
    load({{1, 5}, {2, 3}});
    EXPECT_EQ(state.GroupId, 1);
    EXPECT_EQ(state.GroupFile, dir.file("Data/1.txt"));
    EXPECT_EQ(nav.countText(), "5");
    EXPECT_EQ(nav.slider().Max(), 5);
    EXPECT_EQ(nav.slider().Position(), 5);
    EXPECT_EQ(nav.pictureLines(), (std::vector<std::string>{"1-1", " art"}));
    EXPECT_EQ(shown(), (Shown{1, "1-1", "1", false, true}));
}

using Step = std::function<void(Navigator&)>;

struct StateCase {
    const char* name;
    std::vector<Step> steps;
    Shown after;
};

const Step Next = [](Navigator& n) { n.next(); };
const Step Previous = [](Navigator& n) { n.previous(); };
const Step First = [](Navigator& n) { n.first(); };
const Step Last = [](Navigator& n) { n.last(); };
Step Slider(int q)
{
    // Slider and spin steps change the shown picture without touching PicIndex, while next,
    // previous, first and last move PicIndex.
    return [q](Navigator& n) { n.slider().setPosition(q); };
}
Step Type(std::string text)
{
    return [text](Navigator& n) { n.spin().setText(text); };
}
Step StepSpin(int delta)
{
    return [delta](Navigator& n) { n.spin().stepBy(delta); };
}

// Category 1 holds 5 pictures: M = 5, position q shows picture 6 - q.
const StateCase StateCases[] = {
    {"FirstFromThree", {Next, Next, First}, {1, "1-1", "1", false, true}},
    {"Last", {Last}, {5, "1-5", "5", true, false}},
    {"NextInTheMiddle", {Next}, {2, "1-2", "2", true, true}},
    {"NextReachingTheEnd", {Next, Next, Next, Next}, {5, "1-5", "5", true, false}},
    {"NextAtTheEndStays", {Last, Next}, {5, "1-5", "5", true, false}},
    {"PreviousInTheMiddle", {Next, Next, Previous}, {2, "1-2", "2", true, true}},
    {"PreviousReachingOne", {Next, Previous}, {1, "1-1", "1", false, true}},
    {"PreviousAtOneStays", {Previous}, {1, "1-1", "1", false, true}},
    {"SliderMovedKeepsPicIndex", {Slider(2)}, {1, "1-4", "4", true, true}},
    {"SliderToTheBottom", {Slider(1)}, {1, "1-5", "5", true, false}},
    {"SliderBackToTheTop", {Slider(1), Slider(5)}, {1, "1-1", "1", false, true}},
    {"SliderDraggedThenNext", {Slider(1), Next}, {2, "1-2", "2", true, true}},
    {"SliderDraggedThenPrevious", {Slider(1), Previous}, {1, "1-1", "1", false, true}},
    {"SpinTypedWithinBounds", {Type("3")}, {1, "1-3", "3", true, true}},
    {"SpinTypedMax", {Type("5")}, {1, "1-5", "5", true, false}},
    {"SpinTypedZero", {Type("3"), Type("0")}, {1, "1-1", "1", false, true}},
    {"SpinEmptied", {Type("3"), Type("")}, {1, "1-1", "1", false, true}},
    {"SpinTypedNegative", {Type("3"), Type("-5")}, {1, "1-1", "1", false, true}},
    {"SpinTypedNoNumber", {Type("3"), Type("abc")}, {1, "1-1", "1", false, true}},
    {"SpinTypedAboveMax", {Type("7")}, {1, "1-5", "5", true, false}},
    {"SpinTypedHuge", {Type("99999999999")}, {1, "1-5", "5", true, false}},
    {"SpinStepped", {StepSpin(1), StepSpin(1)}, {1, "1-3", "3", true, true}},
    {"SpinPagedPastTheEnd", {StepSpin(10)}, {1, "1-5", "5", true, false}},
    {"LoadGroupReturnsToOne", {Next, Next, Next, [](Navigator& n) { n.LoadGroup(); }}, {1, "1-1", "1", false, true}},
};

class NavigatorStates : public NavigatorTest, public ::testing::WithParamInterface<StateCase> {};

// Applies the case's steps in order to category 1 with five pictures. For example, Slider(2) shows
// 5 - 2 + 1 = 4, so "1-4" with PicIndex still 1.
TEST_P(NavigatorStates, MatchTheResultingStates)
{
    load({{1, 5}});
    for (const Step& step : GetParam().steps)
        step(nav);
    EXPECT_EQ(shown(), GetParam().after);
    // The invariant: the box holds the picture at the slider's position.
    EXPECT_EQ(shown().picture, "1-" + std::to_string(nav.slider().Max() - nav.slider().Position() + 1));
}

INSTANTIATE_TEST_SUITE_P(Navigator, NavigatorStates, ::testing::ValuesIn(StateCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NavigatorTest, EmptyCategoryHasTwoSliderPositionsAndZeroSpinBounds)
{
    // Category 2 is built with no pictures.
    load({{1, 2}, {2, 0}});
    chooseCategory(2);
    EXPECT_EQ(nav.countText(), "0");
    // An empty category still gets the slider's two positions, while the spin box's bounds are
    // both 0.
    EXPECT_EQ(nav.slider().Max(), 2);
    EXPECT_EQ(nav.spin().Min(), 0);
    EXPECT_EQ(nav.spin().Max(), 0);
    EXPECT_EQ(shown(), (Shown{1, "", "1", false, true}));
    // Next is still allowed and moves to an empty picture 2, which then disables next.
    nav.next();
    EXPECT_EQ(shown(), (Shown{2, "", "2", true, false}));
    // The lower bound stays 0 when a fuller category comes back.
    chooseCategory(1);
    EXPECT_EQ(nav.spin().Min(), 0);
    EXPECT_EQ(shown(), (Shown{1, "1-1", "1", false, true}));
}

// With one picture the slider still has two positions, so next reaches an empty picture 2.
TEST_F(NavigatorTest, OnePictureStillHasASecondPosition)
{
    load({{1, 2}, {3, 1}});
    chooseCategory(3);
    EXPECT_EQ(shown(), (Shown{1, "3-1", "1", false, true}));
    nav.next();
    EXPECT_EQ(shown(), (Shown{2, "", "2", true, false}));
}

TEST_F(NavigatorTest, CatalogueCountingMoreThanTheFileShowsEmptyPictures)
{
    load({{1, 3}});
    // The file is rewritten with two pictures behind the catalogue's back, so the catalogue still
    // counts 3.
    testsupport::WriteBytes(state.GroupFile, libraryfixtures::CategoryBytes(1, 2));
    nav.last();
    EXPECT_EQ(shown(), (Shown{3, "", "3", true, false}));
}

TEST_F(NavigatorTest, AutomaticCopyPutsEveryShownPicture)
{
    load({{1, 3}, {2, 0}});
    std::vector<QString> clipboard;
    // Replaces the clipboard writer so each put can be recorded.
    nav.putClipboard = [&clipboard](const QString& text) { clipboard.push_back(text); };
    nav.setAutoCopy(true);
    nav.next();
    ASSERT_FALSE(clipboard.empty());
    // The picture's lines are joined with LF, and the last line is followed by LF too.
    EXPECT_EQ(clipboard.back(), QStringLiteral("1-2\n art\n"));
    chooseCategory(2);
    // An empty category puts an empty string rather than keeping the previous picture.
    EXPECT_EQ(clipboard.back(), QString());
    nav.setAutoCopy(false);
    clipboard.clear();
    chooseCategory(1);
    EXPECT_TRUE(clipboard.empty());
    // With automatic copy off, loading a category puts nothing; copy puts the current picture
    // once.
    nav.copy();
    EXPECT_EQ(clipboard, (std::vector<QString>{QStringLiteral("1-1\n art\n")}));
}

TEST_F(NavigatorTest, PictureTextKeepsTrailingEmptyLinesAndDecodesBytes)
{
    load({{1, 1}});
    const std::string sep(marquetrix::PictureSeparator);
    // GB18030 for the two characters of "示爱", then an empty last line.
    testsupport::WriteBytes(state.GroupFile, sep + "\r\n\xca\xbe\xb0\xae\r\n\r\n" + sep + "\r\n\xe7\xa4\xba\r\n");
    nav.LoadGroup();
    // The trailing empty line is kept as a second LF.
    EXPECT_EQ(nav.pictureText(), QStringLiteral("示爱\n\n"));
    nav.next();
    // One encoding for the whole file: the GB18030 of picture 1 makes these bytes GB18030 too.
    EXPECT_EQ(nav.pictureText(), marquetrix::DecodeText("\xe7\xa4\xba\n", marquetrix::TextEncoding::Gb18030));
}

struct EncodingCase {
    const char* name;
    std::string picture1; // bytes of picture 1's only line
    std::string picture2;
    QString shown2; // picture 2 as shown
};

class NavigatorEncodings : public NavigatorTest, public ::testing::WithParamInterface<EncodingCase> {};

// The file is rewritten with two single-line pictures, then reloaded, and picture 2's decoded text
// is compared.
TEST_P(NavigatorEncodings, DecideTheEncodingForTheWholeFile)
{
    load({{1, 2}});
    const std::string sep(marquetrix::PictureSeparator);
    testsupport::WriteBytes(state.GroupFile,
                            sep + "\r\n" + GetParam().picture1 + "\r\n" + sep + "\r\n" + GetParam().picture2 + "\r\n");
    nav.LoadGroup();
    nav.next();
    EXPECT_EQ(nav.pictureText(), GetParam().shown2);
}

// One encoding is decided from the whole file, so bytes elsewhere in the file can change how
// picture 2 is read.
INSTANTIATE_TEST_SUITE_P(
    Navigator, NavigatorEncodings,
    ::testing::Values(
        // 喜喜 in GB18030 (CF B2 CF B2) is also valid UTF-8 ("ϲϲ"); the GB18030 of 爱 elsewhere decides.
        EncodingCase{"GbThatLooksLikeUtf8", "\xb0\xae", "\xcf\xb2\xcf\xb2", QStringLiteral("喜喜\n")},
        EncodingCase{"GbAfterThePicture", "\xcf\xb2\xcf\xb2", "\xb0\xae", QStringLiteral("爱\n")},
        EncodingCase{"WholeFileUtf8", "\xe7\xa4\xba", "\xe7\x88\xb1", QStringLiteral("爱\n")},
        EncodingCase{"AsciiOnly", "abc", "d e", QStringLiteral("d e\n")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NavigatorTest, RecountAfterDeletionUsesTheCategoryItStartedOn)
{
    load({{1, 4}, {2, 2}});
    nav.next();
    nav.next();
    // Group, file and index are captured before the deletion, because the hook below changes the
    // shared state while it runs.
    const std::int32_t group = state.GroupId;
    const std::string file = state.GroupFile;
    const std::int32_t n = state.PicIndex;
    marquetrix::DeletionHooks hooks;
    // The window handles its events between the statements: the user picks category 2 there.
    hooks.betweenStatements = [this] { chooseCategory(2); };
    marquetrix::DeleteLibraryPicture(nav.catalogue(), marquetrix::LibraryFolder(dir.file("Data")), group, n, hooks);
    // AfterDeletion is given the captured category, so it recounts category 1 and returns to it.
    // It shows picture 2, the one before the removed picture 3.
    nav.AfterDeletion(group, file, n);
    EXPECT_EQ(nav.countText(), "3");
    EXPECT_EQ(state.GroupId, 1);
    EXPECT_EQ(shown(), (Shown{2, "1-2", "2", true, true}));
}

TEST_F(NavigatorTest, StartUpRepairsAKilledDeletion)
{
    load({{1, 3}});
    // What a deletion of picture 2 killed between its rename and its commit leaves: the new file in place, the
    // original under its second name, the note, and a catalogue that still counts 3.
    const std::string original = testsupport::ReadBytes(state.GroupFile);
    testsupport::WriteBytes(dir.file("Data/tttt.tmp.old"), original);
    testsupport::WriteBytes(state.GroupFile, libraryfixtures::CategoryBytes(1, 2));
    // The note records group 1, the counts before and after, and the file; with the original kept
    // beside it, start-up can put the original back.
    testsupport::WriteBytes(dir.file("Data/tttt.tmp.journal"),
                            "marquetrix library change 1\ngroup=1\nbefore=3\nafter=2\nfile=1.txt\nend\n");
    nav.StartUpLoad(marquetrix::LibraryFolder(dir.file("Data")));
    // The repair restores the original three pictures, matching the catalogue that still counts 3,
    // and removes both leftovers.
    EXPECT_EQ(testsupport::ReadBytes(state.GroupFile), original);
    EXPECT_EQ(nav.countText(), "3");
    for (const char* left : {"Data/tttt.tmp.old", "Data/tttt.tmp.journal"})
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file(left)))) << left;
}

TEST_F(NavigatorTest, MissingCategoryFileEndsShowPictureWithAnEmptyBox)
{
    load({{1, 3}, {2, 2}});
    nav.next();
    state.GroupId = 2;
    // Points at a file that does not exist while the catalogue still holds category 2's two rows.
    state.GroupFile = dir.file("Data/missing.txt");
    EXPECT_THROW(nav.LoadGroup(), marquetrix::IoError);
    EXPECT_TRUE(nav.pictureLines().empty());
    // The count comes from the catalogue, so it shows 2. The box is empty, and PicIndex has been
    // reset to 1 before the read failed.
    EXPECT_EQ(nav.countText(), "2");
    EXPECT_EQ(state.PicIndex, 1);
}

TEST_F(NavigatorTest, StartUpErrorsLeaveTheSharedStateUnset)
{
    // Nothing is built under Data, so the start-up load finds no catalogue.
    state = {};
    EXPECT_THROW(nav.StartUpLoad(marquetrix::LibraryFolder(dir.file("Data"))), marquetrix::DatabaseError);
    EXPECT_EQ(state.GroupId, 0);
    EXPECT_EQ(state.PicIndex, 0);
    EXPECT_TRUE(state.GroupFile.empty());
    EXPECT_FALSE(nav.hasCatalogue());
    // Without a catalogue, a later LoadGroup fails the same way instead of reading a category.
    EXPECT_THROW(nav.LoadGroup(), marquetrix::DatabaseError);
}

struct DeletionCase {
    const char* name;
    int removed; // the picture PicIndex stands on
    Shown after; // what the gallery shows afterwards
    std::string count;
};

class NavigatorDeletions : public NavigatorTest, public ::testing::WithParamInterface<DeletionCase> {};

// Moves PicIndex to the picture to remove, deletes it through the navigator's catalogue, then lets
// the navigator recount.
TEST_P(NavigatorDeletions, ShowThePictureBeforeTheRemovedOne)
{
    load({{1, 4}});
    for (int k = 1; k < GetParam().removed; ++k)
        nav.next();
    marquetrix::DeleteLibraryPicture(nav.catalogue(), marquetrix::LibraryFolder(dir.file("Data")), state.GroupId,
                                     state.PicIndex);
    nav.AfterDeletion();
    EXPECT_EQ(shown(), GetParam().after);
    EXPECT_EQ(nav.countText(), GetParam().count);
}

// Deleting picture 1 has no earlier picture, so index 1 then shows the former picture 2, "1-2".
// Every case leaves three pictures.
INSTANTIATE_TEST_SUITE_P(Navigator, NavigatorDeletions,
                         ::testing::Values(DeletionCase{"Middle", 3, {2, "1-2", "2", true, true}, "3"},
                                           DeletionCase{"Second", 2, {1, "1-1", "1", false, true}, "3"},
                                           DeletionCase{"Last", 4, {3, "1-3", "3", true, false}, "3"},
                                           DeletionCase{"First", 1, {1, "1-2", "1", false, true}, "3"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(NavigatorTest, DeletingTheOnlyPictureShowsAnEmptyPictureOne)
{
    load({{1, 1}});
    marquetrix::DeleteLibraryPicture(nav.catalogue(), marquetrix::LibraryFolder(dir.file("Data")), 1, 1);
    nav.AfterDeletion();
    EXPECT_EQ(nav.countText(), "0");
    EXPECT_EQ(shown(), (Shown{1, "", "1", false, true}));
    // The file keeps its preamble line after the last separator and picture are removed.
    EXPECT_EQ(testsupport::ReadBytes(state.GroupFile), "category 1\r\n");
}

} // namespace

namespace {

// The category is given as a library map and a group number, and added holds the lines of each new
// picture.
struct AdditionCase {
    const char* name;
    std::map<int, int> library;
    int group;
    std::vector<std::vector<std::string>> added;
    Shown after; // what the gallery shows right after the addition
    std::string count;
    Shown afterPrevious; // and after Previous from there
};

class NavigatorAdditions : public NavigatorTest, public ::testing::WithParamInterface<AdditionCase> {};

TEST_P(NavigatorAdditions, ShowTheFirstAddedPicture)
{
    const AdditionCase& c = GetParam();
    load(c.library);
    // Category 1 is already loaded by the start-up load, so only other categories need choosing.
    if (c.group != 1)
        chooseCategory(c.group);
    // AddPictures returns the number of the first new picture. Two existing pictures plus three
    // added gives 3, and the count becomes 5.
    const std::int32_t first =
        marquetrix::AddPictures(nav.catalogue(), marquetrix::LibraryFolder(dir.file("Data")), state.GroupId, c.added);
    // Shows that number directly, so PicIndex and the spin box both move to it.
    nav.ShowAddedPicture(first);
    EXPECT_EQ(shown(), c.after);
    EXPECT_EQ(nav.countText(), c.count);
    nav.previous();
    EXPECT_EQ(shown(), c.afterPrevious);
}

// In an empty category the first added picture is number 1, so previous stays on it.
INSTANTIATE_TEST_SUITE_P(
    Navigator, NavigatorAdditions,
    ::testing::Values(
        AdditionCase{
            "OneAtTheEnd", {{1, 4}}, 1, {{"new"}}, {5, "new", "5", true, false}, "5", {4, "1-4", "4", true, true}},
        AdditionCase{"SeveralAtTheEnd",
                     {{1, 2}},
                     1,
                     {{"a", "a2"}, {"b"}, {"c"}},
                     {3, "a", "3", true, true},
                     "5",
                     {2, "1-2", "2", true, true}},
        AdditionCase{"IntoAnEmptyCategory",
                     {{1, 2}, {2, 0}},
                     2,
                     {{"a"}, {"b"}},
                     {1, "a", "1", false, true},
                     "2",
                     {1, "a", "1", false, true}},
        AdditionCase{"FirstOfAnEmptyCategory",
                     {{1, 2}, {2, 0}},
                     2,
                     {{"only"}},
                     {1, "only", "1", false, true},
                     "1",
                     {1, "only", "1", false, true}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
