#include "debugger/target/DMemoryRegion.h"

#include "debugger/core/DTargetInfo.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// The target's space of the address's page; null where pages are not apart (outside the mapped
// window every page reads as 0) or the target gave the page no space.
const DMemorySpace* SpaceOf(const MappedAddress& address)
{
    if (!DModel::GoodModel() || !address.IsMapped())
        return nullptr;
    return DModel::TargetInfo().FindMemorySpace(address.Page());
}

}  // namespace

uint32_t MemoryTop(const MappedAddress& address)
{
    const uint32_t top = MappedAddress::Mask();
    const DMemorySpace* space = SpaceOf(address);
    if (space == nullptr || space->size == 0 || space->size - 1 >= top)
        return top;
    return space->size - 1;
}

std::string MemoryName(const MappedAddress& address)
{
    const DMemorySpace* space = SpaceOf(address);
    if (space != nullptr && !space->name.empty())
        return space->name;
    return GrLoadString(StrId::WholeMemory);
}

int CheckMemoryRegion(const MappedAddress& start, uint64_t size)
{
    const uint64_t end = static_cast<uint64_t>(MemoryTop(start)) + 1;
    const uint64_t first = start.Address();
    return first < end && size <= end - first ? 0 : GrError::ValueTooLarge;
}

MappedAddress AdvanceInMemory(const MappedAddress& address, uint32_t count)
{
    const uint64_t end = static_cast<uint64_t>(MemoryTop(address)) + 1;
    MappedAddress next = address;
    next.SetAddress(static_cast<uint32_t>((address.Address() % end + count % end) % end));
    return next;
}

std::string RegionPastTopMessage(const std::string& region, const MappedAddress& start)
{
    const uint32_t top = MemoryTop(start);
    // The last address as the user would write it: with its page where pages are apart.
    std::string topText = start.IsMapped() ? GrFormat("%X:%X", {start.Page(), top}) : GrFormat("%X", {top});
    return GrFormat(GrLoadString(StrId::RegionPastTop), {region, MemoryName(start), topText});
}

int CheckNamedRegion(const std::string& region, const MappedAddress& start, uint64_t size, std::string& message)
{
    if (CheckMemoryRegion(start, size) == 0)
        return 0;
    message = RegionPastTopMessage(region, start);
    return GrError::TextMessage;
}
