/*
 * Reads one version's news list into a shared read-only record, turning away paths that fail the
 * asset path check.
 */
#include "state/ChangelogData.h"

#include "state/DataRecordLoader.h"

std::shared_ptr<const ChangelogData> ChangelogData::Load(const std::string& path) {
    if (!engine::DataFiles::IsSafeAssetPath(path)) return nullptr;
    auto record = data_records::Read<ChangelogData>(path, /*quietWhenMissing=*/true);
    return record ? std::make_shared<const ChangelogData>(std::move(*record)) : nullptr;
}
