#pragma once

// The Properties dialog of a disk entry: its name and type, and what the
// disk's system lets the user change (a file's load address, its protected
// and hidden flags). A field the entry has no room for is shown disabled.

#include "ui_entry_properties_dialog.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

// What the dialog shows of an entry, and what the user leaves in it.
struct EntryProperties {
    QString name;
    bool isDirectory = false;
    std::optional<std::uint16_t> address; // a file's, where the system keeps one
    bool isProtected = false;
    bool hidden = false;
    bool protectedKept = false; // the entry has a protected flag
    bool hiddenKept = false;    // the entry has a hidden flag
};

class EntryPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    EntryPropertiesDialog(const EntryProperties &properties, QWidget *parent = nullptr);

    // What the fields hold now; the address only while it is a whole octal
    // address (the OK button is off otherwise).
    EntryProperties Properties() const;
    Ui::EntryPropertiesDialog &Form() { return ui_; }

private:
    void AddressEdited();

    Ui::EntryPropertiesDialog ui_;
    EntryProperties shown_;
};

// The octal address typed, when it is one: 0 to 177777, octal digits only.
std::optional<std::uint16_t> TypedAddress(const QString &text);
