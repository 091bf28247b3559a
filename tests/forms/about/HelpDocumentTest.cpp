// The help document that the help item opens: laid out beside the program by the build, every picture and local
// link it names present, each section written in Chinese and in English.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString appFile(const QString& name)
{
    return QStringLiteral(MARQUETRIX_APP_DIR "/") + name;
}

QString readDocument()
{
    QFile file(appFile(QStringLiteral("Marquetrix.html")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the build lays out no help document beside the program";
    return QString::fromUtf8(file.readAll());
}

TEST(HelpDocument, IsTheSameFileThatTheSourceHolds)
{
    EXPECT_EQ(testsupport::ReadBytes(MARQUETRIX_APP_DIR "/Marquetrix.html"),
              testsupport::ReadBytes(MARQUETRIX_SOURCE_DIR "/data/help/Marquetrix.html"));
}

TEST(HelpDocument, EveryPictureAndLocalLinkItNamesIsThere)
{
    const QString document = readDocument();
    const QRegularExpression reference(QStringLiteral(R"re((?:src|href)="([^"#:]+)(?:#[^"]*)?")re"));
    int pictures = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(document)) {
        const QString name = match.captured(1);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFileInfo::exists(appFile(name)));
        if (name.endsWith(QLatin1String(".png"))) {
            const QImage picture(appFile(name));
            EXPECT_FALSE(picture.isNull());
            EXPECT_GE(picture.width(), 300);
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0);
    // Links inside the document lead to sections that exist.
    const QRegularExpression anchor(QStringLiteral(R"re(href="#([^"]+)")re"));
    for (const QRegularExpressionMatch& match : anchor.globalMatch(document))
        EXPECT_TRUE(document.contains(QStringLiteral("id=\"%1\"").arg(match.captured(1))))
            << match.captured(1).toStdString();
}

// The English windows open the document at "#en": the English heading of its first section.
TEST(HelpDocument, TheEnglishAnchorIsTheFirstSectionsEnglishHeading)
{
    const QString document = readDocument();
    EXPECT_EQ(document.count(QLatin1String("id=\"en\"")), 1);
    const qsizetype anchor = document.indexOf(QLatin1String("id=\"en\""));
    const qsizetype first = document.indexOf(QLatin1String("<section"));
    EXPECT_GT(anchor, first);
    EXPECT_LT(anchor, document.indexOf(QLatin1String("<section"), first + 1));
    const QRegularExpression heading(QStringLiteral(R"re(<h2>[^<]*<span class="en" id="en">[A-Za-z ]+</span></h2>)re"));
    EXPECT_TRUE(heading.match(document).hasMatch());
}

TEST(HelpDocument, EverySectionSpeaksChineseAndEnglish)
{
    const QString document = readDocument();
    const QStringList sections = document.split(QStringLiteral("<section"), Qt::SkipEmptyParts).mid(1);
    ASSERT_FALSE(sections.isEmpty());
    for (const QString& section : sections) {
        SCOPED_TRACE(section.left(40).toStdString());
        EXPECT_TRUE(section.contains(QLatin1String("<div lang=\"zh-CN\">")));
        EXPECT_TRUE(section.contains(QLatin1String("<div lang=\"en\">")));
    }
    // What the user meets in the tools is explained: every option of the converter and both case notices.
    const char* mentioned[] = {"网页标题",
                               "返回颜色",
                               "字体大小",
                               "用户字符",
                               "随机字符",
                               "随机数字",
                               "自定义文本",
                               "转换后自动浏览",
                               "This font is for lowercase. The text has been changed automatically.",
                               "This font is for uppercase. The text has been changed automatically."};
    for (const char* text : mentioned)
        EXPECT_TRUE(document.contains(QString::fromUtf8(text))) << text;
}

} // namespace
