#include "puzzle/PictureLoading.h"

#include "module/Globals.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/Strings.h"
#include "puzzle/GameRules.h"
#include "puzzle/PicturePlugins.h"

void InitFileTypes()
{
    ImageJpegFileType = std::make_shared<fw::FileType>();
    ImageJpegFileType->SetName("image/jpeg");
    ImageJpegFileType->SetExtensions(".jfif;.jpe;.jpeg;.jpg");
    ImageJpegFileType->SetMacType("JPEG");
    ImageJpegFileType->SetMacCreator("prvw");
    // Converting to text registers the type; the name it gives is not needed.
    (void)ImageJpegFileType->ToText();
}

void LoadPictureOnto(fw::Canvas& board, fw::Canvas& answer)
{
    auto dialog = std::make_shared<fw::OpenDialog>();
    dialog->Filter = "image/jpeg";
    dialog->PromptText = "Select a jpg image to load.";
    dialog->Title = "Tavrine Image";
    auto file = dialog->ShowModal();
    if (!file)
        return;

    SourcePicture = OpenAsJPEGMBS(*file, true);
    if (!SourcePicture) {
        fw::MsgBox("No image selected!");
        return;
    }

    const int32_t h = SourcePicture->Height();
    const int32_t w = SourcePicture->Width();
    const int32_t m = h <= w ? h : w;
    using GameRules::AnswerSize;
    using GameRules::BoardSize;
    PictureScale = double(BoardSize) / double(m);
    const double answerScale = PictureScale / (double(BoardSize) / AnswerSize);

    auto boardPicture = fw::NewPicture(BoardSize, BoardSize, 32);
    auto answerPicture = fw::NewPicture(AnswerSize, AnswerSize, 32);

    // The conversion rounds to the nearest integer, so the quotient that comes
    // out a hair under m (m = 600 gives 599.9999999999999) still takes the
    // whole square and no edge row is lost.
    const int32_t s = fw::ToInt32(AnswerSize / answerScale);
    answerPicture->GetGraphics()->DrawPicture(SourcePicture, 0, 0, AnswerSize, AnswerSize, 0, 0, s, s);
    answer.SetBackdrop(answerPicture);

    const int32_t t = fw::ToInt32(BoardSize / PictureScale);
    boardPicture->GetGraphics()->DrawPicture(SourcePicture, 0, 0, BoardSize, BoardSize, 0, 0, t, t);
    board.SetBackdrop(boardPicture);
}
