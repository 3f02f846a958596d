// Random and malformed scans and definition files: the parser must neither crash nor hand
// out a part that is not a piece of the scan.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "domain/barcode.h"
#include "domain/tests/domain_fixture.h"

namespace ostrel {
namespace {

using domaintest::ProgramFolder;

std::string RandomText(std::mt19937& rng, size_t maxLength) {
    static const std::string kLabelish = "PMZYBXECUVWLKJpmzyjw0123456789-' ,#";
    std::uniform_int_distribution<size_t> length(0, maxLength);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> pick(0, kLabelish.size() - 1);
    std::string text;
    const size_t n = length(rng);
    for (size_t i = 0; i < n; ++i) {
        // Mostly label-like characters, some raw bytes (NUL, control, broken UTF-8 included).
        text += kind(rng) == 0 ? static_cast<char>(byte(rng)) : kLabelish[pick(rng)];
    }
    return text;
}

void CheckInvariants(const clsBarcode& bc, const std::string& scan) {
    EXPECT_GE(bc.BarcodeType, 0);
    EXPECT_LE(bc.BarcodeType, 16);
    EXPECT_GE(bc.BarcodeCategory, 0);
    EXPECT_LE(bc.BarcodeCategory, 8);
    EXPECT_EQ(bc.IsValid, bc.BarcodeType != 0);
    std::string read = bc.HasPrefixChar && !scan.empty() ? scan.substr(0, 1) : "";
    bool everyPartRead = true;
    for (const clsBarcodePart& part : bc.Layout()) {
        const std::string value = bc.GetPartValue(part.PartName);
        EXPECT_NE(scan.find(value), std::string::npos) << "part " << part.PartName << " of a scan of " << scan.size();
        if (part.PartLength > 0) everyPartRead = everyPartRead && !part.PartName.empty();
        read += value;
    }
    // A scan is read whole or not at all: its parts, in order, are its text after the letter.
    if (bc.IsValid && everyPartRead) {
        EXPECT_EQ(read, scan);
    }
}

class BarcodeFuzz : public domaintest::DomainDbTest {
protected:
    ProgramFolder home;
};

TEST_F(BarcodeFuzz, RandomScansWithBuiltInLayouts) {
    std::mt19937 rng(20240611);
    clsBarcode bc;
    for (int i = 0; i < 4000; ++i) {
        const std::string scan = RandomText(rng, 24);
        const bool valid = bc.ParseBarcode(scan);
        EXPECT_EQ(valid, bc.IsValid);
        CheckInvariants(bc, scan);
    }
    // Scans longer than a 16-bit position can address.
    for (size_t length : {32766u, 32767u, 32768u, 70000u}) {
        const std::string scan = "C" + std::string(length, '9');
        bc.ParseBarcode(scan);
        CheckInvariants(bc, scan);
    }
}

TEST_F(BarcodeFuzz, RandomDefinitionFiles) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> lines(0, 6);
    std::uniform_int_distribution<int> lengths(-3, 12);
    clsBarcode bc;
    for (int i = 0; i < 300; ++i) {
        std::string file;
        const int n = lines(rng);
        for (int l = 0; l < n; ++l) {
            // Half well-formed lines, half noise.
            if (l % 2 == 0)
                file += "P" + std::to_string(l) + "," + std::to_string(lengths(rng)) + "\n";
            else
                file += RandomText(rng, 16) + "\n";
        }
        home.Write("Pk_Carton-BarcodeDefinition.txt", file);
        home.Write("Unknown-BarcodeDefinition.txt", file);
        for (int k = 0; k < 5; ++k) {
            const std::string scan = (k % 2 == 0 ? "W" : "") + RandomText(rng, 20);
            bc.ParseBarcode(scan);
            CheckInvariants(bc, scan);
        }
    }
}

}  // namespace
}  // namespace ostrel
