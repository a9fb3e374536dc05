#pragma once

// The preview pane: the selected file as text, a BASIC listing, a picture,
// disassembly or a hex dump, rendered by the core's view module on a worker
// thread so that large files never hold up the window.

#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;

// What the worker made of a file for one choice of view.
struct PaneRendering {
    int generation = 0; // which request it answers
    QString text;       // text kinds and the hex dump
    QImage picture;     // a screen picture
    QString note;       // the kind shown and why, or why it cannot be shown
};

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    // The views the choice offers, in its order.
    enum View { Automatic, Text, Basic, Picture, Code, Hex };

    explicit PreviewPane(QWidget *parent = nullptr);
    ~PreviewPane() override;

    // Shows a file's data loaded at address; the rendering follows when the worker is done.
    void ShowFile(const QString &name, std::vector<std::uint8_t> data, std::uint16_t address);
    void Clear();
    void ChooseView(View view);

    // For tests: what is shown, and whether a rendering is still on its way.
    QString ShownText() const;
    QImage ShownPicture() const { return shownPicture_; }
    QString Note() const;
    bool Rendering() const { return watcher_.isRunning(); }

signals:
    void Rendered();

private:
    void Render();
    void Show(const PaneRendering &rendering);

    QComboBox *viewChoice_;
    QLabel *noteLabel_;
    QStackedWidget *pages_;
    QPlainTextEdit *textView_;
    QScrollArea *pictureArea_;
    QLabel *pictureLabel_;
    QImage shownPicture_;

    QString name_;
    std::vector<std::uint8_t> data_;
    std::uint16_t address_ = 0;
    bool hasFile_ = false;
    bool cut_ = false; // data_ is the start of a larger file
    static constexpr std::size_t kShownLimit = 65536;
    int generation_ = 0;
    QFutureWatcher<PaneRendering> watcher_;
};
