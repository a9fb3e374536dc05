#pragma once

// The question a plain file added to a disk brings: at which address the BK
// loads it. It names the file, takes only a whole octal address, and Cancel
// or Esc gives the whole addition up.

#include "ui_load_address_dialog.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>

class LoadAddressDialog : public QDialog {
    Q_OBJECT
public:
    LoadAddressDialog(const QString &fileName, std::uint16_t suggested, QWidget *parent = nullptr);

    // The address typed; the OK button is off while the text is none.
    std::optional<std::uint16_t> Address() const;
    Ui::LoadAddressDialog &Form() { return ui_; }

private:
    Ui::LoadAddressDialog ui_;
};
