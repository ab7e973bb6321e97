// Building an archive from new members, for archives that are authored rather than loaded.

#include <algorithm>
#include <limits>

#include "engine/OdaArchive.h"

namespace tw {

bool OdaArchive::AppendMember(std::string_view name, uint32_t info, std::span<const unsigned char> data) {
    if (name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos ||
        data.size() > std::numeric_limits<uint32_t>::max())
        return false;
    Member member;
    member.info = info;
    std::copy(name.begin(), name.end(), member.name.begin());
    auto storage = std::make_shared_for_overwrite<unsigned char[]>(data.size());
    std::copy(data.begin(), data.end(), storage.get());
    member.data = {storage.get(), data.size()};
    member.storage = std::move(storage);
    members_.push_back(std::move(member));
    return true;
}

}  // namespace tw
