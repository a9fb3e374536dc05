#include "entry_properties_dialog.h"

#include "bkbin_format.h"
#include "octal_text.h"

#include <QPushButton>
#include <QRegularExpression>

EntryPropertiesDialog::EntryPropertiesDialog(const EntryProperties &properties, QWidget *parent)
    : QDialog(parent), shown_(properties)
{
    ui_.setupUi(this);
    ui_.nameLabel->setText(properties.name);
    ui_.typeLabel->setText(properties.isDirectory ? tr("Directory") : tr("File"));
    ui_.addressEdit->setEnabled(properties.address.has_value());
    if (properties.address)
        ui_.addressEdit->setText(QString::fromStdString(OctalDisplay(*properties.address)));
    ui_.protectedBox->setChecked(properties.isProtected);
    ui_.protectedBox->setEnabled(properties.protectedKept);
    ui_.hiddenBox->setChecked(properties.hidden);
    ui_.hiddenBox->setEnabled(properties.hiddenKept);
    connect(ui_.buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_.buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_.addressEdit, &QLineEdit::textChanged, this, &EntryPropertiesDialog::AddressEdited);
}

void EntryPropertiesDialog::AddressEdited()
{
    const bool usable = !ui_.addressEdit->isEnabled() || TypedAddress(ui_.addressEdit->text()).has_value();
    ui_.buttons->button(QDialogButtonBox::Ok)->setEnabled(usable);
}

EntryProperties EntryPropertiesDialog::Properties() const
{
    EntryProperties properties = shown_;
    if (shown_.address)
        properties.address = TypedAddress(ui_.addressEdit->text());
    properties.isProtected = ui_.protectedBox->isChecked();
    properties.hidden = ui_.hiddenBox->isChecked();
    return properties;
}

std::optional<std::uint16_t> TypedAddress(const QString &text)
{
    static const QRegularExpression octalDigits(QStringLiteral("^[0-7]{1,6}$"));
    if (!octalDigits.match(text).hasMatch())
        return std::nullopt;
    const std::int32_t value = OctalToInt(text.toStdString());
    if (value > kMaxLoadAddress)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}
