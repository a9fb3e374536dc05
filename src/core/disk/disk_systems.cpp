#include "disk_systems.h"

#include "andos.h"
#include "aodos.h"
#include "csidos.h"
#include "microdos.h"
#include "nord.h"
#include "rt11.h"

namespace disk {
namespace {

// The most specific signatures first: AO-DOS's way with MK-DOS's two
// labels, then MK-DOS, ANDOS's parameter block, CSIDOS 3's catalogue mark,
// RT-11's home block, NORD's boot name or copied catalogue, and last the
// MicroDOS label alone.
const DiskSystemReader kReaders[] = {
    {DiskSystem::AoDos, RecogniseAoDos, ReadAoDos},
    {DiskSystem::MkDos, RecogniseMkDos, ReadMkDos},
    {DiskSystem::Andos, RecogniseAndos, ReadAndos},
    {DiskSystem::CsiDos, RecogniseCsiDos, ReadCsiDos},
    {DiskSystem::Rt11, RecogniseRt11, ReadRt11},
    {DiskSystem::Nord, RecogniseNord, ReadNord},
    {DiskSystem::MicroDos, RecogniseMicroDos, ReadMicroDos},
};

} // namespace

const char *DiskSystemName(DiskSystem system)
{
    switch (system) {
    case DiskSystem::MkDos: return "MK-DOS";
    case DiskSystem::MicroDos: return "MicroDOS";
    case DiskSystem::AoDos: return "AO-DOS";
    case DiskSystem::Nord: return "NORD";
    case DiskSystem::Andos: return "ANDOS";
    case DiskSystem::CsiDos: return "CSIDOS 3";
    case DiskSystem::Rt11: return "RT-11";
    }
    return "unknown";
}

std::span<const DiskSystemReader> DiskSystemReaders()
{
    return kReaders;
}

std::optional<DiskCatalogue> ReadCatalogue(const DiskImage &image)
{
    for (const DiskSystemReader &reader : kReaders)
        if (reader.recognise(image)) {
            DiskCatalogue catalogue = reader.read(image);
            if (catalogue.unreadable.empty())
                return catalogue;
        }
    return std::nullopt;
}

std::string WhyNoSystemReads(const DiskImage &image)
{
    std::string why;
    for (const DiskSystemReader &reader : kReaders)
        if (reader.recognise(image)) {
            const DiskCatalogue catalogue = reader.read(image);
            if (!catalogue.unreadable.empty())
                why += (why.empty() ? "" : "; ") + std::string(DiskSystemName(reader.system)) + ": " + catalogue.unreadable;
        }
    return why;
}

} // namespace disk
