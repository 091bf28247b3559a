#pragma once

#include "forms/shell/Form_Main.h"

#include <functional>
#include <string>
#include <vector>

/// The program's start: splash, pause, title, main window, message box, then the event loop until the main window
/// closes. Each step is written to a log so the order can be checked.
class StartUp {
public:
    /// What a test replaces; every empty member keeps the real behaviour.
    struct Hooks {
        /// The pause while the splash shows (a real sleep by default).
        std::function<void(int milliseconds)> sleep;
        /// The event loop; returns the program's exit code (QApplication::exec by default).
        std::function<int()> runLoop;
        /// The program's folder (the executable's folder when empty).
        std::string appFolder;
        /// The gallery's start-up load (its own by default).
        TfrmMain::StartUpLoader loader;
    };

    explicit StartUp(Hooks hooks = {});

    /// Runs the whole sequence; returns when the main window has closed, with the event loop's exit code.
    int Run();

    /// The steps taken so far, in order.
    const std::vector<std::string>& log() const { return m_log; }

    static constexpr int PauseMilliseconds = 500;

private:
    Hooks m_hooks;
    std::vector<std::string> m_log;
};
