#include "disk_systems.h"

#include "andos.h"
#include "aodos.h"
#include "csidos.h"
#include "microdos.h"
#include "mkdos.h"
#include "nord.h"
#include "rt11.h"

namespace disk {
namespace {

// The most specific signatures first: AO-DOS's way with MK-DOS's two
// labels, then MK-DOS, ANDOS's parameter block, CSIDOS 3's catalogue mark,
// RT-11's home block, NORD's boot name or copied catalogue, and last the
// MicroDOS label alone.
const DiskSystem *const kSystems[] = {
    &kAoDosSystem,
    &kMkDosSystem,
    &kAndosSystem,
    &kCsiDosSystem,
    &kRt11System,
    &kNordSystem,
    &kMicroDosSystem,
};

std::string Joined(const std::vector<std::string> &words, const std::string &between, const std::string &last)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? last : between) + words[i];
    return text;
}

std::vector<std::string> WritableNames(bool bootableOnly)
{
    std::vector<std::string> names;
    for (const DiskSystem *system : kSystems)
        if (system->writing && (!bootableOnly || system->writing->bootParts))
            names.push_back(system->name);
    return names;
}

} // namespace

std::span<const DiskSystem *const> DiskSystems()
{
    return kSystems;
}

std::vector<const DiskSystem *> WritableSystems()
{
    std::vector<const DiskSystem *> writable;
    for (const DiskSystem *system : kSystems)
        if (system->writing)
            writable.push_back(system);
    return writable;
}

const DiskSystem *WritableSystemNamed(const std::string &optionName)
{
    for (const DiskSystem *system : WritableSystems())
        if (optionName == system->writing->optionName)
            return system;
    return nullptr;
}

Reason WritableSystemList()
{
    return NameList(WritableNames(false));
}

Reason BootableSystemList()
{
    return NameList(WritableNames(true));
}

std::string WritableSystemNames()
{
    return EnglishText(WritableSystemList());
}

std::string BootableSystemNames()
{
    return EnglishText(BootableSystemList());
}

std::string WritableSystemOptions(const std::string &separator)
{
    std::vector<std::string> names;
    for (const DiskSystem *system : WritableSystems())
        names.push_back(system->writing->optionName);
    return Joined(names, separator == " or " ? ", " : separator, separator);
}

const char *DiskSystemName(const DiskSystem *system)
{
    return system ? system->name : "unknown";
}

bool SystemIsWritable(const DiskSystem *system)
{
    return system && system->writing;
}

std::optional<DiskCatalogue> ReadCatalogue(const DiskImage &image)
{
    for (const DiskSystem *system : kSystems)
        if (system->recognise(image)) {
            DiskCatalogue catalogue = system->read(image);
            if (catalogue.unreadable.code == ReasonCode::None)
                return catalogue;
        }
    return std::nullopt;
}

std::string WhyNoSystemReads(const DiskImage &image)
{
    std::string why;
    for (const DiskSystem *system : kSystems)
        if (system->recognise(image)) {
            const DiskCatalogue catalogue = system->read(image);
            if (catalogue.unreadable.code != ReasonCode::None)
                why += (why.empty() ? "" : "; ") + std::string(system->name) + ": " + EnglishText(catalogue.unreadable);
        }
    return why;
}

} // namespace disk
