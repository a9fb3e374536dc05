#include "preview_pane.h"

#include "hex_dump.h"
#include "program_kind.h"
#include "program_view.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString KindTitle(view::ProgramKind kind)
{
    switch (kind) {
    case view::ProgramKind::Text: return PreviewPane::tr("Text");
    case view::ProgramKind::Basic: return PreviewPane::tr("BASIC");
    case view::ProgramKind::Picture: return PreviewPane::tr("Picture");
    case view::ProgramKind::Code: return PreviewPane::tr("Code");
    }
    return {};
}

// The picture as an image with square dots: a colour picture's dots are
// twice as wide as they are high, as on the BK's screen.
QImage PictureImage(const view::ScreenPicture &picture)
{
    QImage image(picture.width, picture.height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const view::Rgb &colour : picture.palette)
        colours.append(qRgb(colour.red, colour.green, colour.blue));
    image.setColorTable(colours);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                    picture.width, image.scanLine(y));
    return picture.width < 512 ? image.scaled(512, picture.height) : image;
}

// Runs on the worker thread: nothing here touches a widget.
PaneRendering RenderFile(int generation, std::vector<std::uint8_t> data, std::uint16_t address, PreviewPane::View choice)
{
    PaneRendering rendering;
    rendering.generation = generation;
    if (choice == PreviewPane::Hex) {
        rendering.text = QString::fromStdString(view::HexDump(data, address));
        rendering.note = PreviewPane::tr("Hex dump, %n byte(s)", nullptr, static_cast<int>(data.size()));
        return rendering;
    }
    const view::KindGuess guess = view::GuessProgramKind(data, address);
    const view::ProgramKind kind = choice == PreviewPane::Automatic ? guess.kind
                                                                    : static_cast<view::ProgramKind>(choice - 1);
    const view::ProgramView shown =
        view::RenderProgram(data, address, kind, view::GuessScreenMode(data), view::ControlCodes::Shown);
    if (!shown.problem.empty()) {
        rendering.note = QString::fromStdString(shown.problem);
        return rendering;
    }
    rendering.text = QString::fromStdString(shown.text);
    if (shown.picture)
        rendering.picture = PictureImage(*shown.picture);
    QStringList findings;
    for (const std::string &finding : guess.evidence)
        findings << QString::fromStdString(finding);
    rendering.note = choice == PreviewPane::Automatic
                         ? PreviewPane::tr("%1: %2").arg(KindTitle(kind), findings.join(QStringLiteral("; ")))
                         : KindTitle(kind);
    return rendering;
}

} // namespace

PreviewPane::PreviewPane(QWidget *parent)
    : QWidget(parent)
    , viewChoice_(new QComboBox(this))
    , noteLabel_(new QLabel(this))
    , pages_(new QStackedWidget(this))
    , textView_(new QPlainTextEdit(pages_))
    , pictureArea_(new QScrollArea(pages_))
    , pictureLabel_(new QLabel(pictureArea_))
{
    viewChoice_->setObjectName(QStringLiteral("previewViewChoice"));
    viewChoice_->addItems({tr("Automatic"), tr("Text"), tr("BASIC"), tr("Picture"), tr("Code"), tr("Hex")});
    noteLabel_->setWordWrap(true);
    textView_->setReadOnly(true);
    textView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pictureArea_->setWidget(pictureLabel_);
    pictureArea_->setAlignment(Qt::AlignCenter);
    pages_->addWidget(textView_);
    pages_->addWidget(pictureArea_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(viewChoice_);
    layout->addWidget(noteLabel_);
    layout->addWidget(pages_, 1);
    connect(viewChoice_, &QComboBox::currentIndexChanged, this, &PreviewPane::Render);
    connect(&watcher_, &QFutureWatcher<PaneRendering>::finished, this, [this] { Show(watcher_.result()); });
}

PreviewPane::~PreviewPane()
{
    watcher_.waitForFinished(); // the worker holds copies only, but its result comes back here
}

void PreviewPane::ShowFile(const QString &name, std::vector<std::uint8_t> data, std::uint16_t address)
{
    name_ = name;
    // A BK program fills 64 KB at most; a larger file (a disk within a disk,
    // an archive) is shown by its start, so that no rendering grows too big.
    cut_ = data.size() > kShownLimit;
    if (cut_)
        data.resize(kShownLimit);
    data_ = std::move(data);
    address_ = address;
    hasFile_ = true;
    Render();
}

void PreviewPane::Clear()
{
    hasFile_ = false;
    ++generation_;
    textView_->clear();
    pictureLabel_->clear();
    shownPicture_ = QImage();
    noteLabel_->setText(tr("No file selected"));
}

void PreviewPane::ChooseView(View view)
{
    viewChoice_->setCurrentIndex(view);
}

QString PreviewPane::ShownText() const
{
    return textView_->toPlainText();
}

QString PreviewPane::Note() const
{
    return noteLabel_->text();
}

void PreviewPane::Render()
{
    if (!hasFile_)
        return;
    noteLabel_->setText(tr("Reading %1\u2026").arg(name_));
    // A newer request makes the one still running moot: its result is dropped on arrival.
    watcher_.setFuture(QtConcurrent::run(RenderFile, ++generation_, data_, address_,
                                         static_cast<View>(viewChoice_->currentIndex())));
}

void PreviewPane::Show(const PaneRendering &rendering)
{
    if (rendering.generation != generation_)
        return;
    noteLabel_->setText(cut_ ? tr("%1 (the first %2 bytes)").arg(rendering.note).arg(kShownLimit) : rendering.note);
    shownPicture_ = rendering.picture;
    if (!rendering.picture.isNull()) {
        pictureLabel_->setPixmap(QPixmap::fromImage(rendering.picture));
        pictureLabel_->adjustSize();
        textView_->clear();
        pages_->setCurrentWidget(pictureArea_);
    } else {
        textView_->setPlainText(rendering.text);
        pages_->setCurrentWidget(textView_);
    }
    emit Rendered();
}
