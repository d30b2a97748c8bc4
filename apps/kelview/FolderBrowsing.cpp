#include "apps/kelview/FolderBrowsing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/loaders/ReaderChoice.h"

namespace fs = std::filesystem;

namespace {

std::string NameOf(const std::string& file) { return fs::path(file).filename().string(); }

}  // namespace

std::vector<std::string> ModelFilesBeside(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        // Folders and devices named like models are passed over at once;
        // a link to a model file is one.
        if (ModelFormatAnyCase(name.c_str()) != ModelFormat::Unsupported && it->is_regular_file(kindError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    files.reserve(names.size());
    for (const std::string& name : names)
        files.push_back((folder / name).string());
    return files;
}

std::vector<int> BrowseOrder(const std::vector<std::string>& files, const std::string& from, int step)
{
    const int count = static_cast<int>(files.size());
    if (count == 0)
        return {};
    step = step < 0 ? -1 : 1;
    const std::string name = NameOf(from);
    const auto after = std::find_if(files.begin(), files.end(), [&](const std::string& f) { return NameOf(f) > name; });
    const int next = static_cast<int>(after - files.begin());  // the first name after `from`'s
    const bool listed = next > 0 && NameOf(files[next - 1]) == name;
    // The walk starts one step before the first file it tries: from `from`
    // itself, or from the gap its name would fill.
    const int at = listed || step > 0 ? next - 1 : next;
    std::vector<int> order;
    order.reserve(count);
    for (int i = 1; i <= count; ++i)
        order.push_back(((at + step * i) % count + count) % count);
    return order;
}
