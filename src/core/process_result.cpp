#include "process_result.h"

#include <filesystem>
#include <system_error>

InputLook LookAtInput(const std::string &path)
{
    InputLook look;
    std::error_code error;
    // Through char8_t, so that a UTF-8 name stays intact on Windows.
    const auto status = std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        look.kind = InputKind::Missing;
        look.systemError = static_cast<int>(std::errc::no_such_file_or_directory);
    } else if (error) {
        look.kind = InputKind::Unreachable;
        look.systemError = error.value();
    } else if (status.type() == std::filesystem::file_type::directory) {
        look.kind = InputKind::Directory;
    } else {
        look.kind = status.type() == std::filesystem::file_type::regular ? InputKind::Regular : InputKind::NotRegular;
    }
    return look;
}

const char *RefusalLogLine(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
    case Refusal::OverwriteDeclined:
    case Refusal::OutputWrittenThisRun: return "";
    case Refusal::EmptyName: return "Отсутсвует имя входного файла.";
    case Refusal::InputNotFound: return "Входной файл не найден.";
    case Refusal::InputTooLarge: return "Файл должен быть меньше 64кБ.";
    case Refusal::NotBkBin: return "Этот BIN файл не в формате БК-BIN.";
    case Refusal::OutputProtected: return "Файл защищён или нет доступа";
    case Refusal::AddressTooLarge: return "Адрес должен быть меньше 177777(oct)";
    case Refusal::InputChanged: return "Входной файл изменился после чтения.";
    }
    return "";
}
