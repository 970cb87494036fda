/*
 * Builds a sprite from a picture's header and optional sidecar without decoding any pixels. Load
 * returns a sprite even when the path is refused or the file is missing, so callers tell the cases
 * apart by found, width and border.
 */
#include "platform/ui/Sprite.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Log.h"

namespace ah {

namespace {

// Width and height from a PNG's IHDR chunk; false for anything else.
bool ReadPngSize(const std::filesystem::path& file, int* w, int* h) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just past the size: signature 8, chunk length 4, chunk type 4, width 4,
    // height 4.
    std::array<unsigned char, 24> b{};
    if (!in.read(reinterpret_cast<char*>(b.data()), b.size())) return false;
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSig[i]) return false;
    // PNG stores numbers high byte first: 0, 0, 4, 0 reads as 1024.
    auto be32 = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    *w = be32(16);
    *h = be32(20);
    // A set top bit makes the int negative, so it is refused like zero; the outputs are already
    // written then, which is why Load resets both.
    return *w > 0 && *h > 0;
}

// The nine-slice border from the sidecar next to the picture; a bad sidecar is logged and the
// picture is drawn whole.
void ReadBorder(const std::filesystem::path& picture, const std::string& relPath, Sprite& s) {
    std::filesystem::path side = picture;
    side.replace_extension(".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) return;
    std::ifstream in(side);
    Json j = Json::parse(in, nullptr, false);
    const Json* b = j.is_object() && j.contains("border") ? &j["border"] : nullptr;
    bool ok = b && b->is_array() && b->size() == 4;
    // Testing ok first keeps the loop from touching a null or wrongly sized border.
    for (size_t i = 0; ok && i < 4; ++i)
        ok = (*b)[i].is_number() && (*b)[i].get<double>() >= 0 && (*b)[i].get<double>() < 4096;
    if (!ok) {
        Log::Warning("Sprite " + relPath + ": " + side.filename().string() +
                     " has no border [l, b, r, t]; drawn whole");
        return;
    }
    // Assigned only once all four numbers have passed, so a rejected sidecar leaves the border at
    // 0.
    s.border = Vec4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& relPath) {
    auto s = std::make_shared<Sprite>();
    s->path = relPath;
    if (!AssetPath::IsSafe(relPath)) {
        Log::Warning("Sprite path \"" + relPath + "\" leaves the assets folder; using a blank picture");
        return s;
    }
    std::filesystem::path file = AssetPath::File(relPath);
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    s->found = std::filesystem::is_regular_file(file, ec);
    if (!s->found) {
        Log::Warning("Sprite " + relPath + " not found at " + file.string() + "; using a blank picture");
        return s;
    }
    if (!ReadPngSize(file, &s->width, &s->height)) s->width = s->height = 0;  // size unknown, still usable
    ReadBorder(file, relPath, *s);
    return s;
}

}  // namespace ah
