// ProcessFile: the procedure that handles one input path, and the log it
// reports into.
#include "Unit2.h"

#include "bkbin_format.h"
#include "file_layer.h"
#include "file_names.h"
#include "in_out_error.h"
#include "log_lines.h"
#include "program_file.h"
#include "whole_file.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

std::string InputPath;
std::array<std::uint8_t, 65536> DataBuffer;

namespace {

const std::string kAbortLine = "... Операция прервана ...";
const std::string kInputNameLine = "Имя входного файла: ";
const std::string kOutputNameLine = "Имя выходного файла: ";
const std::string kLinkTargetLine = "Выходной файл по ссылке: ";
const std::string kLengthLine = "Длина файла БК-BIN: ";
const std::string kAskAddressLine = "Ввод адреса БК-BIN файла.";
const std::string kSuccessLine = "Операция выполнена успешно.";

WindowSide *Side = nullptr;
bool Running = false;
// What the current (or last) call did; its outcome is set as the call ends.
ProcessResult Result;
ProcessOutcome &Outcome = Result.outcome;
// The step in progress, for the result of an I/O error.
FileStep Step = FileStep::None;

// The state of the current call, kept between its steps.
bool SetAddressMode = false;
std::string InputDir;
std::string WorkName;
int IsBinName = 0;
int ProtectAttr = 0;
std::uint64_t InputSize = 0;
std::int32_t LoadAddress = 0;
std::int32_t DataLength = 0;
// The input as it was read, the directory it was read from (outputs go into
// that very directory), and what the output test found at the output path.
FileIdentity InputIdentity;
std::shared_ptr<const HeldDirectory> InputDirectory;
OutputLook Output;
// The output's new file, made at the protection test and kept to the end of the call.
std::optional<OutputFile> NewOutput;

WindowSide &Window()
{
    if (!Side)
        throw std::logic_error("ProcessFile needs a window side");
    return *Side;
}

void Refuse(Refusal refusal)
{
    if (*RefusalLogLine(refusal))
        LogMessage(RefusalLogLine(refusal));
    LogMessage(kAbortLine);
    Outcome = ProcessOutcome::Refused;
    Result.refusal = refusal;
}

// The abort line is logged by ConfirmOverwrite.
void DeclineOverwrite()
{
    Outcome = ProcessOutcome::Refused;
    Result.refusal = Refusal::OverwriteDeclined;
}

void Succeed()
{
    LogMessage(kSuccessLine);
    Outcome = ProcessOutcome::Succeeded;
}

// The input's directory joined with WorkName: the input path at first, the
// output path once WorkName holds the output's name.
std::string WorkPath()
{
    return InputDir + WorkName;
}

// Reads the header; false (with the input closed and the refusal logged)
// when its length field does not match the file's size.
bool HeaderMatches(ProgramFile &input)
{
    Step = FileStep::ReadHeader;
    const ProgramHeader &header = input.ReadHeader();
    // The procedure reads its header outright: a file too short to hold one
    // fails that read.
    if (!header.read)
        throw EInOutError(IoCode::ReadBeyondEnd);
    LoadAddress = header.address;
    DataLength = header.lengthField;
    Step = FileStep::ReadData;
    Result.headerRead = true;
    Result.headerAddress = header.address;
    Result.lengthField = header.lengthField;
    if (header.problem != HeaderProblem::None) {
        input.Close();
        Refuse(Refusal::NotBkBin);
        return false;
    }
    return true;
}

// Reads the data into DataBuffer and closes the input: the BK-BIN file's data
// after its header, or a plain file whole.
void ReadData(ProgramFile &input)
{
    Step = FileStep::ReadData;
    input.ReadData();
    const std::span<const std::uint8_t> data = input.Contents().Data();
    std::copy(data.begin(), data.end(), DataBuffer.begin());
}

// The protection test on what the last look at the output found; false
// (refusal logged) when the output must not be written.
bool OutputUnprotected()
{
    if (Output.exists)
        ProtectAttr = Output.attributes & 0x1F; // unreadable (-1) counts as protected
    // Making the new file tells whether the directory takes it; one that
    // does not protects its outputs as a read-only attribute would.
    if (ProtectAttr == 0 && !NewOutput) {
        NewOutput.emplace(Output);
        if (NewOutput->DirectoryRefusesWrites())
            ProtectAttr |= FileAttr::ReadOnly;
    }
    if (ProtectAttr != 0) {
        Result.protection = ProtectAttr;
        LogMessage("Ошибка записи выходного файла.");
        Refuse(Refusal::OutputProtected);
        return false;
    }
    return true;
}

// Looks at the output path from the input's directory and records what was found.
void LookAtTheOutput()
{
    Output = LookAtOutput(WorkPath(), InputDirectory);
    Result.outputLink = Output.link;
    Result.outputTarget = Output.target;
    Result.outputFound = Output.identity;
}

// The output replaces the very file that was read: address setting, or a
// conversion whose output name is its input's (also through a link).
bool OutputIsInput()
{
    return SetAddressMode || WorkPath() == InputPath || (Output.exists && Output.identity.SameFileAs(InputIdentity));
}

// The output test: the overwrite question (conversions only), then the
// protection test. False when the file must not be written.
bool OutputMayBeWritten(bool askBeforeOverwrite)
{
    LookAtTheOutput();
    Result.outputPath = WorkPath();
    Result.outputIsInput = OutputIsInput();
    if (Output.link == OutputLink::Followed || Output.link == OutputLink::DanglingElsewhere)
        LogMessage(kLinkTargetLine + Output.target);
    // A dangling link that would make the file in another directory is asked
    // about as an existing output is.
    const bool askable = Output.exists || Output.link == OutputLink::DanglingElsewhere;
    if (askable && askBeforeOverwrite && ConfirmOverwrite()) {
        DeclineOverwrite();
        return false;
    }
    if (Output.exists && !Result.outputIsInput && Window().KeepsOutputOfThisRun(Output)) {
        Refuse(Refusal::OutputWrittenThisRun);
        return false;
    }
    return OutputUnprotected();
}

// Writes head and data to a new file and puts it in place of the output.
// The input is replaced only while it is still exactly the file that was
// read; any other output only while it is what the user was asked about (or
// still absent). When it has changed meanwhile, the question is asked again
// as for any existing output. False when the file was refused (logged).
bool WriteOutput(const std::uint8_t *head, std::size_t headSize, std::size_t dataSize)
{
    OutputFile &output = *NewOutput;
    Step = FileStep::WriteOutput;
    Result.outputSize = headSize + dataSize;
    output.Write(head, headSize, DataBuffer.data(), dataSize);
    if (OutputIsInput()) {
        if (ReplaceIfUnchanged(output, Output, InputIdentity))
            return true;
        // Another program has rewritten the input since it was read: its
        // version stays.
        Refuse(Refusal::InputChanged);
        return false;
    }
    // Over what the last look found there, or as a new name where it found nothing.
    while (output.PutInPlace(Output) == Placement::TargetChanged) {
        if (ConfirmOverwrite()) {
            DeclineOverwrite();
            return false;
        }
        LookAtTheOutput();
        if (!OutputUnprotected())
            return false;
    }
    return true;
}

// Asks for the load address; false (refusal logged) when it is above 177777.
bool AskLoadAddress(const std::string &defaultText, const std::string &addressLine)
{
    LogMessage(kAskAddressLine);
    LoadAddress = OctalToInt(Window().AskAddress(defaultText));
    Result.addressTyped = true;
    Result.typedAddress = static_cast<std::uint32_t>(LoadAddress);
    LogMessage(addressLine + OctalDisplay(static_cast<std::uint32_t>(LoadAddress)));
    if (LoadAddress > kMaxLoadAddress) {
        Refuse(Refusal::AddressTooLarge);
        return false;
    }
    return true;
}

// Writes the header for LoadAddress and length, then the data; false when refused.
bool WriteBkBin(std::uint32_t length)
{
    const auto header = BkBinHeader(static_cast<std::uint16_t>(LoadAddress), length);
    return WriteOutput(header.data(), header.size(), length);
}

void ConvertBkBinToPlain(ProgramFile &input)
{
    if (!HeaderMatches(input))
        return;
    LogMessage("Адрес файла БК-BIN: " + OctalDisplay(static_cast<std::uint32_t>(LoadAddress)));
    LogMessage(kLengthLine + OctalDisplay(static_cast<std::uint32_t>(DataLength)));
    ReadData(input);
    WorkName = PlainNameFor(WorkName);
    LogMessage(kOutputNameLine + WorkName);
    if (!OutputMayBeWritten(true))
        return;
    if (WriteOutput(nullptr, 0, static_cast<std::size_t>(DataLength)))
        Succeed();
}

void ConvertPlainToBkBin(ProgramFile &input)
{
    ReadData(input);
    WorkName = BinNameFor(WorkName);
    LogMessage(kOutputNameLine + WorkName);
    if (!OutputMayBeWritten(true) || !AskLoadAddress("1000", "Адрес(oct): "))
        return;
    if (WriteBkBin(static_cast<std::uint32_t>(InputSize)))
        Succeed();
}

void SetLoadAddress(ProgramFile &input)
{
    if (!HeaderMatches(input))
        return;
    const std::string currentAddress = OctalDisplay(static_cast<std::uint32_t>(LoadAddress));
    LogMessage("Текущий адрес файла БК-BIN: " + currentAddress);
    LogMessage(kLengthLine + OctalDisplay(static_cast<std::uint32_t>(DataLength)));
    ReadData(input);
    // The file is rewritten in place: no overwrite question.
    if (!OutputMayBeWritten(false) || !AskLoadAddress(currentAddress, "Установлен адрес(oct): "))
        return;
    if (WriteBkBin(static_cast<std::uint32_t>(DataLength)))
        Succeed();
}

// The mode line; false when the file is skipped and the call ends.
bool AnnounceMode()
{
    if (WorkName.empty())
        return true;
    if (IsBkBinName(WorkName)) {
        IsBinName = 1;
        Result.kind = SetAddressMode ? ConversionKind::SetAddress : ConversionKind::BkBinToPlain;
        LogMessage(SetAddressMode ? "Установка адреса БК-BIN файла." : "Преобразование БК-BIN в файл.");
        return true;
    }
    if (SetAddressMode) {
        LogMessage("Пропуск файла, потому что он не БК-BIN.");
        Result.kind = ConversionKind::Skipped;
        Outcome = ProcessOutcome::Skipped;
        return false;
    }
    Result.kind = ConversionKind::PlainToBkBin;
    LogMessage("Преобразование файла в БК-BIN.");
    return true;
}

void RunProcessFile()
{
    IsBinName = 0;
    SetAddressMode = Window().AddressModeSelected();
    InputDir = DirectoryPart(InputPath);
    WorkName = NamePart(InputPath);
    ProtectAttr = 0;
    Window().FocusAboutButton();

    if (!AnnounceMode())
        return;
    if (InputPath.empty()) {
        Refuse(Refusal::EmptyName);
        return;
    }
    // Only a regular file is an input: a FIFO or a device could block the read.
    if (!IsRegularFile(WorkPath())) {
        const InputLook look = LookAtInput(WorkPath());
        Result.inputKind = look.kind;
        Result.inputSystemError = look.systemError;
        Refuse(Refusal::InputNotFound);
        return;
    }
    Result.inputKind = InputKind::Regular;
    Step = FileStep::OpenInput;
    ProgramFile input(WorkPath());
    InputSize = input.Size();
    Result.inputSize = InputSize;
    InputIdentity = input.Contents().identity;
    InputDirectory = input.Directory();
    LogMessage(kInputNameLine + WorkName);
    if (input.TooLarge()) {
        Refuse(Refusal::InputTooLarge);
        input.Close();
        return;
    }
    if (SetAddressMode)
        SetLoadAddress(input);
    else if (IsBinName)
        ConvertBkBinToPlain(input);
    else
        ConvertPlainToBkBin(input);
}

} // namespace

void SetWindowSide(WindowSide *side)
{
    Side = side;
}

void ProcessFile()
{
    if (Running)
        throw std::logic_error("ProcessFile entered again while it runs");
    struct RunningFlag {
        RunningFlag() { Running = true; }
        ~RunningFlag()
        {
            Running = false;
            NewOutput.reset(); // an output not put in place leaves nothing behind
            InputDirectory.reset();
        }
    } runningFlag;
    Result = ProcessResult{};
    Step = FileStep::None;
    try {
        RunProcessFile();
    } catch (const EInOutError &error) {
        Result.failedStep = Step;
        Result.ioCode = error.ErrorCode();
        Result.systemError = error.SystemError();
        throw;
    }
}

bool ProcessFileRunning()
{
    return Running;
}

ProcessOutcome LastProcessOutcome()
{
    return Result.outcome;
}

const ProcessResult &LastProcessResult()
{
    return Result;
}

void LogMessage(const std::string &text)
{
    for (const std::string &line : CutLogLines(text))
        Window().AddLogLine(line);
}

bool ConfirmOverwrite()
{
    const bool refused = Window().AskOverwriteRefused();
    if (refused)
        LogMessage(kAbortLine);
    Window().RepaintMainWindow();
    return refused;
}
