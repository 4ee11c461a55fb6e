// The game's timer passes and "Scramble" beside a render of the whole main
// window. Each timer pass should take under a thousandth of its period (50 us
// for snapping, 100 us for counting); a scramble under three window renders.
//
// Idle ticks: the snapping and the counting pass of a game nobody touches,
// scrambled and solved. A tick in which nothing moved should cost little
// beside the wake-up that runs it: the median pass at most 5 us, with no
// allocation. (SnapPass and CountPass are the passes after a change, when
// they read every piece.)
//
// A drag: one piece of a scrambled game moved 2 points at a time through the
// window's real event path, each move painted as the event loop would paint
// it, beside the same moves of one plain 100 by 100 picture on an empty Qt
// window. The game should draw at most 3 widgets a move and take at most 1.1
// times the plain picture's time. (Under a real X server, bench_idle compares
// the two programs' CPU.)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "OffscreenGame.h"
#include "minimal/PlainPicture.h"
#include "app/App.h"
#include "app/ModuleValues.h"
#include "module/Globals.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/testsupport/CountedAllocations.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/testsupport/WidgetActivity.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "platform/testsupport/JpegWriter.h"
#include "platform/PushButton.h"
#include "platform/Random.h"
#include "platform/Seams.h"
#include "platform/Timer.h"
#include "puzzle/DraggableCanvas.h"
#include "puzzle/GameRules.h"
#include "puzzle/PicturePlugins.h"
#include "puzzle/PieceTable.h"
#include "puzzle/Window1.h"

namespace {

using namespace GameRules;

std::shared_ptr<fw::Picture> g_board;

// A board picture with some detail: a smaller picture of text drawn scaled.
std::shared_ptr<fw::Picture> MakeBoard()
{
    auto small = fw::NewPicture(50, 50, 32);
    auto g = small->GetGraphics();
    g->SetForeColor(fw::RGB(200, 30, 90));
    g->DrawString("Tavrine", 2, 30);
    auto board = fw::NewPicture(500, 500, 32);
    board->GetGraphics()->DrawPicture(small, 0, 0, 500, 500, 0, 0, 50, 50);
    return board;
}

Window1& Game()
{
    return *Window1Instance();
}

// Puts every piece upright on its own home: the pass then does the most work.
void SolveBoard(int32_t correct)
{
    auto& w = Game();
    auto& table = *w.LB1();
    for (int32_t i = 0; i < PieceCount; ++i) {
        w.Snaps(i)->SetLeft(HomeLeft(i) + (i < correct ? 0 : 1));
        w.Snaps(i)->SetTop(HomeTop(i));
        table.SetCell(i, ColumnRotation, "0");
    }
}

void StartGame()
{
    auto& w = Game();
    w.MyNew_Action(*w.MyNew());
    w.Canvas1()->SetBackdrop(g_board);
    w.MyScramble_Action(*w.MyScramble());
    fw::Input::ProcessEvents(0);
}

void BM_SnapPass(benchmark::State& state)
{
    StartGame();
    SolveBoard(PieceCount);
    auto& w = Game();
    for (auto _ : state) {
        // Something changed since the last pass, so this one reads every
        // piece: the pass as it runs while the player moves pieces.
        fw::NoteControlChange();
        w.Timer1_Action(*w.Timer1());
    }
}
BENCHMARK(BM_SnapPass)->Unit(benchmark::kMicrosecond);

void BM_CountPass(benchmark::State& state)
{
    // 24 pieces correct and the count already shown: every piece is read in
    // full and the label stays as it is, as on most ticks of a game.
    StartGame();
    SolveBoard(PieceCount - 1);
    auto& w = Game();
    w.CountEm_Action(*w.CountEm());
    for (auto _ : state) {
        fw::NoteControlChange();
        w.CountEm_Action(*w.CountEm());
    }
}
BENCHMARK(BM_CountPass)->Unit(benchmark::kMicrosecond);

double Smallest(const std::vector<double>& values);
double Largest(const std::vector<double>& values);

// Five repetitions of a case with a target: the median is judged, the least
// and the most show the spread.
void Spread(benchmark::internal::Benchmark* b)
{
    b->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", Smallest)
        ->ComputeStatistics("max", Largest);
}

// A tick of a game that runs untouched: the pieces where the deal left them
// (scrambled) or every piece home and upright (solved).
void BM_IdleTick(benchmark::State& state)
{
    const bool counting = state.range(0) != 0;
    const bool solved = state.range(1) != 0;
    StartGame();
    if (solved)
        SolveBoard(PieceCount);
    auto& w = Game();
    auto pass = [&] {
        if (counting)
            w.CountEm_Action(*w.CountEm());
        else
            w.Timer1_Action(*w.Timer1());
    };
    // The count a first pass shows is no longer news on the next.
    pass();
    const uint64_t allocations = fw::AllocationsSoFar();
    for (auto _ : state)
        pass();
    state.counters["allocs/pass"] = double(fw::AllocationsSoFar() - allocations) / double(state.iterations());
}
BENCHMARK(BM_IdleTick)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "Counting", "Solved" })
    ->Apply(Spread)
    ->Unit(benchmark::kMicrosecond);

// Drives a drag of 2 points a move back and forth over 100 points, each move
// followed by the paint it asks for, and counts what was drawn.
template <class Move>
void DragMoves(benchmark::State& state, int32_t startX, int32_t y, Move move)
{
    fw::WidgetActivity activity;
    const uint64_t allocations = fw::AllocationsSoFar();
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t phase = step++ % 100;
        move(startX + 2 * (phase < 50 ? phase + 1 : 99 - phase), y);
        fw::WidgetActivity::PaintPending();
    }
    const double moves = double(state.iterations());
    state.counters["draws/move"] = activity.Draws() / moves;
    state.counters["moves/move"] = activity.GeometryChanges() / moves;
    state.counters["allocs/move"] = double(fw::AllocationsSoFar() - allocations) / moves;
}

void BM_Drag_Game(benchmark::State& state)
{
    StartGame();
    auto& w = Game();
    // The timers are left out: their ticks are measured above.
    w.Timer1()->SetMode(0);
    w.CountEm()->SetMode(0);
    // The piece dealt onto the middle slot, taken by its middle.
    auto& piece = *w.Snaps(Slots[12]);
    const int32_t x = piece.Left() + 50, y = piece.Top() + 50;
    fw::Input::MouseDown(w, x, y);
    fw::WidgetActivity::PaintPending();
    DragMoves(state, x, y, [&](int32_t mx, int32_t my) { fw::Input::MouseMove(w, mx, my); });
    fw::Input::MouseUp(w, x, y);
}
BENCHMARK(BM_Drag_Game)->Apply(Spread)->Unit(benchmark::kMicrosecond);

// The yardstick: the same moves of one plain picture (minimal/PlainPicture.h).
void BM_Drag_PlainPicture(benchmark::State& state)
{
    QWidget window;
    window.resize(865, 542);
    auto* picture = new PlainPicture(&window);
    window.show();
    // The window system exposes the window on the next pass of the loop.
    fw::Input::ProcessEvents(0);
    auto send = [&](QEvent::Type type, QPoint inWindow, Qt::MouseButton button) {
        const QPointF local = picture->mapFrom(&window, inWindow);
        QMouseEvent event(type, local, QPointF(inWindow), window.mapToGlobal(QPointF(inWindow)), button,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picture, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(270, 270), Qt::LeftButton);
    fw::WidgetActivity::PaintPending();
    DragMoves(state, 270, 270, [&](int32_t x, int32_t y) { send(QEvent::MouseMove, QPoint(x, y), Qt::NoButton); });
}
BENCHMARK(BM_Drag_PlainPicture)->Apply(Spread)->Unit(benchmark::kMicrosecond);

void BM_Scramble(benchmark::State& state)
{
    ScaleFactor = int32_t(state.range(0));
    UseRotation = state.range(1) != 0;
    auto& w = Game();
    for (auto _ : state) {
        state.PauseTiming();
        w.MyNew_Action(*w.MyNew());
        w.Canvas1()->SetBackdrop(g_board);
        // The player presses "Scramble" on a window that shows the picture.
        fw::Input::ProcessEvents(0);
        state.ResumeTiming();
        w.MyScramble_Action(*w.MyScramble());
    }
    UseRotation = false;
    ScaleFactor = 1;
}
BENCHMARK(BM_Scramble)
    ->ArgsProduct({ { 1, 2 }, { 0, 1 } })
    ->ArgNames({ "ScaleFactor", "Rotate" })
    ->Unit(benchmark::kMillisecond);

// The parts of a scramble, to show where its time goes.
void BM_ScrambleStep_Capture(benchmark::State& state)
{
    StartGame();
    auto& w = Game();
    int32_t side = int32_t(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScreenshotRectMBS(w.Left() + 220, w.Top() + 220, side, side));
}
BENCHMARK(BM_ScrambleStep_Capture)->Arg(100)->Arg(200)->ArgName("side")->Unit(benchmark::kMicrosecond);

void BM_ScrambleStep_ScaleDown(benchmark::State& state)
{
    auto capture = fw::NewPicture(200, 200, 32);
    capture->GetGraphics()->DrawPicture(g_board, 0, 0, 200, 200, 0, 0, 200, 200);
    for (auto _ : state) {
        auto piece = fw::NewPicture(100, 100, 32);
        piece->GetGraphics()->DrawPicture(capture, 0, 0, 100, 100, 0, 0, 200, 200);
        benchmark::DoNotOptimize(piece);
    }
}
BENCHMARK(BM_ScrambleStep_ScaleDown)->Unit(benchmark::kMicrosecond);

void BM_ScrambleStep_QuarterTurn(benchmark::State& state)
{
    auto piece = fw::NewPicture(100, 100, 32);
    for (auto _ : state)
        benchmark::DoNotOptimize(Rotate270MBS(piece));
}
BENCHMARK(BM_ScrambleStep_QuarterTurn)->Unit(benchmark::kMicrosecond);

void BM_ScrambleStep_ResetTable(benchmark::State& state)
{
    for (auto _ : state)
        ResetPieceTable();
}
BENCHMARK(BM_ScrambleStep_ResetTable)->Unit(benchmark::kMicrosecond);

void BM_RenderWindow(benchmark::State& state)
{
    StartGame();
    auto& w = Game();
    for (auto _ : state)
        benchmark::DoNotOptimize(fw::GrabWindow(w));
}
BENCHMARK(BM_RenderWindow)->Unit(benchmark::kMillisecond);

// Keeps the medians (time and counters) and the spread of the cases that
// have targets, to state them once every case has run.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double Median = 0, Min = 0, Max = 0;
        std::map<std::string, double> Counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.error_occurred)
                continue;
            const auto& name = run.run_name;
            Figures& figures = Results[name.function_name + (name.args.empty() ? "" : "/" + name.args)];
            const double time = run.GetAdjustedCPUTime();
            if (run.aggregate_name == "median") {
                figures.Median = time;
                for (const auto& [name, counter] : run.counters)
                    figures.Counters[name] = counter.value;
            } else if (run.aggregate_name == "min") {
                figures.Min = time;
            } else if (run.aggregate_name == "max") {
                figures.Max = time;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figures> Results;
};

double Smallest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Prints each target with the figures it is judged by; false when one was
// missed.
bool StateTargets(TargetReporter& reporter)
{
    bool met = true;
    auto verdict = [&](bool ok) {
        met = met && ok;
        return ok ? "met" : "MISSED";
    };
    for (auto& [name, figures] : reporter.Results) {
        if (name.rfind("BM_IdleTick/", 0) != 0)
            continue;
        std::printf("%-36s median %5.2f us (min %5.2f, max %5.2f), %.1f allocations a pass; target 5 us, none: %s\n",
            name.c_str(), figures.Median, figures.Min, figures.Max, figures.Counters["allocs/pass"],
            verdict(figures.Median <= 5.0 && figures.Counters["allocs/pass"] == 0));
    }
    auto game = reporter.Results.find("BM_Drag_Game");
    auto plain = reporter.Results.find("BM_Drag_PlainPicture");
    if (game != reporter.Results.end() && plain != reporter.Results.end() && plain->second.Median > 0) {
        auto& g = game->second;
        auto& p = plain->second;
        std::printf("drag, game: %.2f us a move (min %.2f, max %.2f), %.2f draws, %.2f geometry changes; "
                    "plain picture: %.2f us (min %.2f, max %.2f), %.2f draws\n",
            g.Median, g.Min, g.Max, g.Counters["draws/move"], g.Counters["moves/move"], p.Median, p.Min, p.Max,
            p.Counters["draws/move"]);
        std::printf("drag: %.2f x the plain picture's time; target 1.1 x: %s\n", g.Median / p.Median,
            verdict(g.Median <= 1.1 * p.Median));
        std::printf("drag: %.2f widgets drawn a move; target 3: %s\n", g.Counters["draws/move"],
            verdict(g.Counters["draws/move"] <= 3.0));
    }
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    StartOffscreenGame(argc, argv);
    fw::RuntimeRegisterAppObject(std::make_shared<App>());
    fw::Seams::SetOpenDialogAnswer([](const fw::OpenDialog&) { return std::shared_ptr<fw::FolderItem>(); });
    fw::Seams::SetMessageBoxAnswer([](const std::string&) {});
    fw::Seams::SetSoundRecorder([](const std::string&) {});
    fw::SeedFrameworkRandomness(1);
    Rnd = std::make_shared<fw::Random>();
    ScaleFactor = 1;
    g_board = MakeBoard();
    Window1Instance();

    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return StateTargets(reporter) ? 0 : 2;
}
