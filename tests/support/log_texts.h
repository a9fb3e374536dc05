#pragma once

#include <string>

// The log lines the tests expect, written out independently of the program's own copies.
namespace LogText {
inline const std::string Abort = "... Операция прервана ...";
inline const std::string ToPlain = "Преобразование БК-BIN в файл.";
inline const std::string ToBin = "Преобразование файла в БК-BIN.";
inline const std::string SetAddress = "Установка адреса БК-BIN файла.";
inline const std::string Skip = "Пропуск файла, потому что он не БК-BIN.";
inline const std::string NotFound = "Входной файл не найден.";
inline const std::string FileTooLarge = "Файл должен быть меньше 64кБ.";
inline const std::string AskAddress = "Ввод адреса БК-BIN файла.";
inline const std::string AddressTooLarge = "Адрес должен быть меньше 177777(oct)";
inline const std::string WriteError = "Ошибка записи выходного файла.";
inline const std::string Protected = "Файл защищён или нет доступа";
inline const std::string Success = "Операция выполнена успешно.";
inline const std::string InputChanged = "Входной файл изменился после чтения.";
// Followed by the real path of the file a link at the output's name leads to.
inline const std::string LinkTarget = "Выходной файл по ссылке: ";
} // namespace LogText
