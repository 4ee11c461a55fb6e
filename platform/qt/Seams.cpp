/*
 * Keeps one process-wide table of replaceable callbacks (dialog answers, sound, URL and beep
 * recorders, a sound observer) and a count of open modal scopes. Each setter moves a callback into
 * its slot, each getter returns a copy of the slot, and ResetSeams empties every slot at once.
 * Sound::Play asks for the sound recorder first and, only when it is empty, calls the observer and
 * plays. ModalScope raises the depth on construction and lowers it on destruction, so ModalDepth
 * reports how many scopes are alive.
 */
#include "platform/Seams.h"

namespace fw {

namespace {

struct SeamTable {
    Seams::OpenDialogAnswer openDialog;
    Seams::MessageBoxAnswer messageBox;
    Seams::MessageDialogAnswer messageDialog;
    Seams::PrinterDialogAnswer printerDialog;
    Seams::SoundRecorder sound;
    Seams::SoundObserver soundObserver;
    Seams::URLRecorder url;
    Seams::BeepRecorder beep;
};

// A function-local static is built on its first use, so a setter called during another file's
// static initialization still finds the table constructed.
SeamTable& Table()
{
    static SeamTable table;
    return table;
}

int g_modalDepth = 0;

} // namespace

namespace Seams {

void SetOpenDialogAnswer(OpenDialogAnswer answer) { Table().openDialog = std::move(answer); }
void SetMessageBoxAnswer(MessageBoxAnswer answer) { Table().messageBox = std::move(answer); }
void SetMessageDialogAnswer(MessageDialogAnswer answer) { Table().messageDialog = std::move(answer); }
void SetPrinterDialogAnswer(PrinterDialogAnswer answer) { Table().printerDialog = std::move(answer); }
void SetSoundRecorder(SoundRecorder recorder) { Table().sound = std::move(recorder); }
void SetSoundObserver(SoundObserver observer) { Table().soundObserver = std::move(observer); }
void SetURLRecorder(URLRecorder recorder) { Table().url = std::move(recorder); }
void SetBeepRecorder(BeepRecorder recorder) { Table().beep = std::move(recorder); }

// Assigning a value-initialized table clears every slot, including any slot added to SeamTable
// later, without listing them here.
void ResetSeams()
{
    Table() = SeamTable {};
}

// Each getter returns by value, so the caller keeps a working callback even if the slot is
// replaced or reset while that callback runs.
OpenDialogAnswer GetOpenDialogAnswer() { return Table().openDialog; }
MessageBoxAnswer GetMessageBoxAnswer() { return Table().messageBox; }
MessageDialogAnswer GetMessageDialogAnswer() { return Table().messageDialog; }
PrinterDialogAnswer GetPrinterDialogAnswer() { return Table().printerDialog; }
SoundRecorder GetSoundRecorder() { return Table().sound; }
SoundObserver GetSoundObserver() { return Table().soundObserver; }
URLRecorder GetURLRecorder() { return Table().url; }
BeepRecorder GetBeepRecorder() { return Table().beep; }

} // namespace Seams

int ModalDepth()
{
    return g_modalDepth;
}

// Scopes nest: two live ModalScope objects give a depth of 2, and the depth falls back as each is
// destroyed.
ModalScope::ModalScope()
{
    ++g_modalDepth;
}

ModalScope::~ModalScope()
{
    --g_modalDepth;
}

} // namespace fw
