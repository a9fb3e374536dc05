#include "load_address_dialog.h"

#include "entry_properties_dialog.h"
#include "octal_text.h"

#include <QPushButton>

LoadAddressDialog::LoadAddressDialog(const QString &fileName, std::uint16_t suggested, QWidget *parent)
    : QDialog(parent)
{
    ui_.setupUi(this);
    ui_.fileLabel->setText(tr("Load address of \"%1\" (octal, 0 to 177777):").arg(fileName));
    ui_.addressEdit->setText(QString::fromStdString(OctalDisplay(suggested)));
    ui_.addressEdit->selectAll();
    connect(ui_.buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_.buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_.addressEdit, &QLineEdit::textChanged, this, [this] {
        ui_.buttons->button(QDialogButtonBox::Ok)->setEnabled(Address().has_value());
    });
}

std::optional<std::uint16_t> LoadAddressDialog::Address() const
{
    return TypedAddress(ui_.addressEdit->text());
}
