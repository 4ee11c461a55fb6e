#pragma once

// A fresh game for each test: the program's classes registered, the
// module-level values at their start values, an App object with its menu
// handlers, seams that cancel the open-file dialog and record message boxes,
// sounds, links and beeps, and a settings folder of its own.
//
// Tests of play call StartReadyGame() after SetUp: the main window is then
// open in the ready state, with a generated picture on the board.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ModuleValues.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "platform/PushButton.h"
#include "platform/Random.h"
#include "platform/Seams.h"
#include "platform/System.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "puzzle/DraggableCanvas.h"
#include "puzzle/GameRules.h"
#include "puzzle/Window1.h"
#include "tests/support/BoardPicture.h"

class GameFixture : public testing::Test {
protected:
    void SetUp() override
    {
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        fw::RuntimeInitExternalClasses();
        RegisterProgramClasses();
        InitModuleValues();
        RemoveSettingsFile();
        fw::Seams::SetOpenDialogAnswer([](const fw::OpenDialog&) { return std::shared_ptr<fw::FolderItem>(); });
        fw::Seams::SetMessageBoxAnswer([this](const std::string& text) { messages.push_back(text); });
        fw::Seams::SetSoundRecorder(
            [this](const std::string& path) { m_sounds.push_back(std::filesystem::path(path).filename().string()); });
        fw::Seams::SetURLRecorder([this](const std::string& url) { urls.push_back(url); });
        fw::Seams::SetBeepRecorder([this] { ++beeps; });
        auto app = std::make_shared<App>();
        app->Constructor();
        fw::RuntimeRegisterAppObject(app);
        AddAppMenuHandlers();
    }

    void TearDown() override
    {
        m_window.reset();
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        ReleaseModuleValues();
    }

    // Opens the main window as the application does when it opens.
    std::shared_ptr<Window1> OpenMainWindow()
    {
        AppInstance()->Event_Open();
        return Window1Instance();
    }

    static std::filesystem::path SettingsPath()
    {
        return std::filesystem::path(fw::SpecialFolder::Preferences()->NativePath()) / "tavrine2.txt";
    }

    // Puts `bytes` in place as the settings file, as a run before left it.
    static void WriteSettings(const std::string& bytes)
    {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    static void RemoveSettingsFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(SettingsPath(), ignored);
        std::filesystem::remove_all(SettingsPath().string() + ".new", ignored);
    }

    // The main window in the ready state: every piece transparent on its
    // home slot, "Scramble" enabled, timers stopped, the board showing the
    // generated picture, both options off and the random source seeded.
    // Nothing recorded so far is kept.
    void StartReadyGame()
    {
        Seed(1);
        ScaleFactor = 1;
        UseRotation = false;
        m_window = Window1Instance();
        NewGame();
        m_board = gametest::MakeBoardPicture();
        W().Canvas1()->SetBackdrop(m_board);
        m_sounds.clear();
        messages.clear();
    }

    // Reseeds every random source of the framework and makes a new Rnd.
    void Seed(uint64_t seed)
    {
        fw::SeedFrameworkRandomness(seed);
        Rnd = std::make_shared<fw::Random>();
    }

    // The game started by StartReadyGame.
    Window1& W() { return *m_window; }
    fw::Listbox& Table() { return *W().LB1(); }
    DraggableCanvas& Piece(int32_t i) { return *W().Snaps(i); }
    const std::string& Code(int32_t i) { return Table().Cell(i, GameRules::ColumnRotation); }
    std::string Label() { return W().MyCorrect()->Text(); }

    // Runs `check` on every row of the piece table, each traced by `what` and
    // the row, once the table holds one row for each piece.
    template <class Check>
    void ForEachTableRow(const std::string& what, Check check)
    {
        ASSERT_EQ(Table().ListCount(), gametest::Pieces);
        for (int32_t i = 0; i < gametest::Pieces; ++i) {
            SCOPED_TRACE(what + " " + std::to_string(i));
            check(i);
        }
    }

    void Scramble() { W().MyScramble_Action(*W().MyScramble()); }
    void NewGame() { W().MyNew_Action(*W().MyNew()); }
    void SnapPass() { W().Timer1_Action(*W().Timer1()); }
    void CountPass() { W().CountEm_Action(*W().CountEm()); }

    // Puts piece i at (left, top) as a drag would leave it.
    void Move(int32_t i, int32_t left, int32_t top)
    {
        Piece(i).SetLeft(left);
        Piece(i).SetTop(top);
    }
    void MoveHome(int32_t i) { Move(i, GameRules::HomeLeft(i), GameRules::HomeTop(i)); }
    // Every piece on its own home and upright: a solved board.
    void Solve()
    {
        for (int32_t i = 0; i < gametest::Pieces; ++i) {
            MoveHome(i);
            Table().SetCell(i, GameRules::ColumnRotation, "0");
        }
    }
    // Makes exactly the first n pieces correct and the rest wrong (one point
    // off their homes).
    void MakeCorrect(int32_t n)
    {
        Solve();
        for (int32_t i = n; i < gametest::Pieces; ++i)
            Move(i, GameRules::HomeLeft(i) + 1, GameRules::HomeTop(i));
    }

    // Runs the event loop until `done` holds, or gives up after a generous
    // five seconds, so a slow machine only makes the test slower, never
    // wrong.
    template <class Predicate>
    bool ProcessUntil(Predicate done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            ProcessEventsFor(20);
        return done();
    }
    static void ProcessEventsFor(int milliseconds) { fw::Input::ProcessEvents(milliseconds); }

    std::vector<std::string> messages;
    // File names of the sounds played, in order.
    std::vector<std::string> m_sounds;
    std::vector<std::string> urls;
    int beeps = 0;
    std::shared_ptr<fw::Picture> m_board;

private:
    std::shared_ptr<Window1> m_window;
};
