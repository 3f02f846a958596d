// QC: where a labelled carton is.

#include "stations/packer/tests/packer_fixture.h"

namespace ostrel::testing {
namespace {

// The query reads a pallet's consignment by its link alone: P000002 is linked to C00001 here,
// without the sold mark stock control would also write.
class QueryCarton : public PackerTest {
protected:
    void LinkP000002ToC00001() {
        allowedDataRules.insert("pallet_in_record_marked_sold");
        Exec("INSERT INTO tblSummSales (SummaryXID, SaleXID, SaleSplitXID) VALUES (100804, 101001, 101001)");
    }
};

struct Answer {
    const char* label;
    Texts rows;  // rows 7 to 11 as printed
};

TEST_F(QueryCarton, ACartonShowsItsPalletLabelPartsAndConsignment) {
    LinkP000002ToC00001();
    const std::vector<Answer> answers{
        {"C01B100001001",
         {"Pallet : P000001 (U)", "Serial : 00001001", "Line Code : 01", "Farm Code : B1", "Consignment : None"}},
        {"C03B200002001",
         {"Pallet : P000002 (F)", "Serial : 00002001", "Line Code : 03", "Farm Code : B2", "Consignment : C00001"}},
        {"C01B100003001",
         {"Pallet : None", "Serial : 00003001", "Line Code : 01", "Farm Code : B1", "Consignment : None"}},
    };
    for (const Answer& a : answers) {
        RunCode("QC", {Event::Scan(a.label), Event::Key("x"), Event::Key(".")});
        EXPECT_TRUE(Printed("[Query Carton]"));
        Texts rows;
        for (int row = 7; row <= 11; ++row)
            for (const std::string& line : Traced("print 0 " + std::to_string(row) + " 9 \""))
                if (line.substr(line.size() - 2) != "\"\"")
                    rows.push_back(line.substr(line.find('"') + 1, line.size() - line.find('"') - 2));
        EXPECT_EQ(rows, a.rows) << a.label;
        EXPECT_EQ(Traced("print 0 13 25 \"Press a key\"").size(), 1u) << a.label;
    }
}

TEST_F(QueryCarton, ASaleWithoutReferenceShowsAQuestionMark) {
    LinkP000002ToC00001();
    Exec("UPDATE tblSales SET SaleRef = NULL");
    RunCode("QC", {Event::Scan("C03B200002001"), Event::Key("x"), Event::Key(".")});
    EXPECT_TRUE(Printed("Consignment : ?"));
}

TEST_F(QueryCarton, ABoxOnNoPalletHasNoConsignment) {
    // The place-holder item on a consignment must not lend it to a box on no pallet. Put on
    // the line of P000002, it makes that line name a second container for its cartons.
    allowedDataRules.insert("carton_on_one_pallet");
    LinkP000002ToC00001();
    Exec("INSERT INTO tblSummItems (SummaryXID, ItemXID) VALUES (100804, 1)");
    RunCode("QC", {Event::Scan("C01B100003001"), Event::Key("x"), Event::Key(".")});
    EXPECT_TRUE(Printed("Pallet : None"));
    EXPECT_TRUE(Printed("Consignment : None"));
}

TEST_F(QueryCarton, OtherLabelsSoundTheToneAndAnswerNothing) {
    RunCode("QC", {Event::Scan("Z01000001"), Event::Scan("L01"), Event::Scan("C01B10000X001"), Event::Key("9"),
                   Event::Key(".")});
    EXPECT_EQ(Traced("tone \"ringout.wav\"").size(), 4u) << "three labels and the key 9, which is not offered";
    EXPECT_FALSE(Printed("Press a key"));
}

TEST_F(QueryCarton, AKeyedLabelIsUpperCasedAndAnEmptyOneIgnored) {
    RunCode("QC", {Event::Key("1"), Event::Enter(), Event::Key("1"), Event::Text("c01b100001001"), Event::Key("x"),
                   Event::Key(".")});
    EXPECT_EQ(Traced("print 0 8 25 \"->\"").size(), 2u);
    EXPECT_TRUE(Printed("Pallet : P000001 (U)"));
    EXPECT_TRUE(Traced("tone").empty());
}

}  // namespace
}  // namespace ostrel::testing
