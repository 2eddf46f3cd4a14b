// Writes the seed corpus from Morvane's own generators: the bundled catalogue's types and types the
// designer derives, blank images (as "Create" writes them) with files imported as "put" imports them.
//   make_seeds CATALOGUE OUTPUT_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/designer/designer.h"
#include "core/designer/type_code.h"
#include "core/opening/open_image.h"
#include "core/transfer/import.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;
namespace fs = std::filesystem;

namespace {

// Root folder of the corpus, set by main from its second argument before any seed is written; each
// seed lands in a subfolder named after its harness.
fs::path gOutput;

// Creates the harness subfolder when it is missing. It then writes the bytes through a temporary
// stream, which truncates any earlier seed of the same name and closes at the end of the
// statement.
void WriteSeed(const std::string& harness, const std::string& name, const Bytes& bytes) {
    fs::create_directories(gOutput / harness);
    std::ofstream(gOutput / harness / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Narrows each catalogue field to the width the fuzz input holds, so a value that does not fit
// wraps. The allocation map is rebuilt from the block count alone: an entry whose map read "FAC0"
// counts 6 blocks and comes back as DirBitmap(6), the contiguous 0xFC00.
DiskTypeInput TypeOfEntry(const DiskType& type) {
    DiskTypeInput t;
    t.SPT = static_cast<std::uint16_t>(type.SPT);
    t.BSH = static_cast<std::uint8_t>(type.BSH);
    t.BLM = static_cast<std::uint8_t>(type.BLM);
    t.EXM = static_cast<std::uint8_t>(type.EXM);
    t.DSM = static_cast<std::uint16_t>(type.DSM);
    t.DRM = static_cast<std::uint16_t>(type.DRM);
    t.AL = DirBitmap(type.dirBlocks);
    t.CKS = static_cast<std::uint16_t>(type.CKS);
    t.OFF = static_cast<std::uint16_t>(type.OFF);
    return t;
}

// Repeats the words until there are at least n bytes, then cuts to exactly n. For 1000 bytes of an
// 18-byte phrase, 56 copies give 1008 bytes, trimmed by 8.
Bytes TextFile(std::size_t n, const std::string& words) {
    Bytes b;
    while (b.size() < n) b.insert(b.end(), words.begin(), words.end());
    b.resize(n);
    return b;
}

// A blank image of the type with a few files imported; trailing 0xE5 bytes are left to the harness.
Bytes ImageWithFiles(const DiskTypeInput& type, bool withFiles) {
    FuzzState fuzz;
    fuzz.files.files[std::string(kFolder) + "README.TXT"] = TextFile(1000, "A CP/M text file. ");
    fuzz.files.files[std::string(kFolder) + "STAT.COM"] = TextFile(5 * 128, "\xC3\x00\x01");
    fuzz.files.files[std::string(kFolder) + "EMPTY"] = {};
    // The image is opened over ImageLength(0) bytes of 0xE5, so every seed starts from the same
    // blank fill before any import.
    const auto image = OpenFuzzedImage(fuzz, type, Bytes(static_cast<std::size_t>(type.ImageLength(0)), 0xE5));
    // Imports need an open disk; when the type does not open, the imports are skipped.
    if (withFiles && fuzz.state.disk.IsOpen()) {
        for (const char* name : {"README.TXT", "STAT.COM", "EMPTY"})
            (void)ImportHostFile(fuzz.state, std::string(kFolder) + name, 0);
        (void)ImportHostFile(fuzz.state, std::string(kFolder) + "README.TXT", 0x103);  // user 3, read-only
    }
    Bytes bytes = image->bytes();
    while (!bytes.empty() && bytes.back() == 0xE5) bytes.pop_back();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // Without exactly a catalogue and an output folder, it prints the usage and returns 2 before
    // writing anything.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds CATALOGUE OUTPUT_FOLDER\n");
        return 2;
    }
    gOutput = argv[2];
    std::ifstream in(argv[1], std::ios::binary);
    // A catalogue that cannot be opened reads as no bytes, and every seed below is then built from
    // an empty catalogue.
    const Bytes catalogueText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WriteSeed("catalogue", "bundled", catalogueText);
    // The formats Morvane ships stand beside the catalogue.
    std::ifstream shipped(fs::path(argv[1]).parent_path() / "diskdefs", std::ios::binary);
    // A missing diskdefs beside the catalogue is written as an empty seed.
    WriteSeed("diskdefs", "shipped",
              Bytes((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>()));

    // The designer's types: its defaults and a few other geometries, as their catalogue lines.
    FuzzState designing;
    std::vector<std::string> designedLines;
    int n = 0;
    // Three designs: the designer's defaults and two other geometries, each given by list
    // positions and texts.
    for (const DesignInputs& inputs :
         {DesignInputs{}, DesignInputs{0, 4, "2000", 3, "0", 0}, DesignInputs{10, 1, "300", 0, "32", 1}}) {
        // The designer seed is written field by field in this order: a zero byte, the four
        // positions, the blocks and check-size texts, an empty text, a zero byte, a 24-bit '5' and
        // the whole catalogue.
        InputWriter seed;
        seed.Byte(0).Byte(static_cast<std::uint8_t>(inputs.sectorsPerTrackPosition));
        seed.Byte(static_cast<std::uint8_t>(inputs.blockSizePosition));
        seed.Byte(static_cast<std::uint8_t>(inputs.directoryBlocksPosition));
        seed.Byte(static_cast<std::uint8_t>(inputs.reservedTracksPosition));
        seed.Text(inputs.blocksText).Text(inputs.checkSizeText).Text("").Byte(0).U24('5');
        seed.Blob(catalogueText);
        WriteSeed("designer", "design" + std::to_string(n), seed.bytes);

        // Each design runs through a fresh Designer on the shared state. Its type code becomes a
        // catalogue line named with the same n as the design seed, because n is incremented only
        // after both names are built.
        Designer designer;
        designer.SetInputs(designing.state, inputs);
        designedLines.push_back(CatalogueEntryLine(designer.view().typeCode, "designed " + std::to_string(n)));
        const std::string line = designedLines.back() + "\r\n";
        WriteSeed("catalogue", "designed" + std::to_string(n++), Bytes(line.begin(), line.end()));
    }

    std::vector<std::string> lines;
    // Splits at '\n' and drops one trailing '\r', so CRLF and LF text give the same lines. A last
    // line without a line end is kept, and text ending in '\n' adds no empty line: "a\r\nb" gives
    // "a" and "b".
    for (std::size_t start = 0; start < catalogueText.size();) {
        std::size_t end = start;
        while (end < catalogueText.size() && catalogueText[end] != '\n') ++end;
        std::string line(catalogueText.begin() + static_cast<std::ptrdiff_t>(start),
                         catalogueText.begin() + static_cast<std::ptrdiff_t>(end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // Designed lines go after the bundled ones, so their types take the highest indices.
    lines.insert(lines.end(), designedLines.begin(), designedLines.end());
    Catalogue catalogue;
    catalogue.types = DecodeCatalogueLines(std::move(lines));

    for (int i = 1; i <= catalogue.Count(); ++i) {
        const DiskTypeInput type = TypeOfEntry(catalogue.Type(i));
        // Types whose images are large give their seeds only as a blank image.
        const bool small = type.Needed() <= (1 << 20) && type.DRM < 512;
        const Bytes image = ImageWithFiles(type, small);
        const std::string name = "type" + std::to_string(i);

        InputWriter listed;
        type.Write(listed);
        // Image seed: the type, then 0x55 and 0, then the image with its trailing 0xE5 bytes
        // stripped.
        listed.Byte(0x55).Byte(0).Blob(image);
        WriteSeed("image", name, listed.bytes);

        InputWriter imported;
        type.Write(imported);
        // Odd entries import README.TXT again as user 0, and even ones import NEW.DAT with 0x103.
        // The declared 3000 bytes match the text blob that follows.
        imported.U16(i % 2 ? 0 : 0x103).Byte(0).Text(i % 2 ? "README.TXT" : "NEW.DAT").U24(3000);
        imported.Blob(TextFile(3000, "Imported text. ")).Blob(image);
        WriteSeed("import", name, imported.bytes);
    }
    return 0;
}
