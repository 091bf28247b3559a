#pragma once

#include <QtGlobal>

/// The product's addresses and version texts, kept in one place so that a packager can change them.
namespace ProductInfo {

/// The web address as the About panel shows it.
inline constexpr char WebText[] = "http://www.marquetrix.example/ascii";
/// The page that a click on the web address opens.
inline constexpr char WebAddress[] = "http://www.marquetrix.example/ASCII/Index.htm";
/// The support mail address, shown and used for the mail.
inline constexpr char SupportMail[] = "support@marquetrix.example";
/// The subject of a mail started from the About panel.
inline constexpr char MailSubject[] = "Marquetrix 1.06";
/// The product name on the About panel.
inline constexpr char ProductName[] = "Marquetrix";
/// The version line on the About panel.
inline constexpr char VersionText[] = QT_TRANSLATE_NOOP("ProductInfo", "版本:1.00");
/// The help document beside the program.
inline constexpr char HelpFile[] = "Marquetrix.html";

} // namespace ProductInfo
