// The datatype catalogue and the element-type table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/datatype_catalogue.h"
#include "model/element_types.h"

namespace {

// Option 0 finds an entry by its name and fills it in place. The status starts at 99 so that a
// call leaving it untouched cannot pass. Key and link slots are parallel arrays: GELMNT1 has ELEM
// as its first two key kinds, at positions 3 and 2, so slot order is not position order.
TEST(DatatypeCatalogue, LookUpByName) {
  CatalogueEntry e;
  e.name = "GELMNT1";
  int ierr = 99;
  DatatypeCatalogue(0, e, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(e.category.str(), "MODL");
  EXPECT_EQ(rtrim(e.description.view()), "Element - identification");
  EXPECT_EQ(e.B, 1);
  EXPECT_EQ(e.C, 1);
  EXPECT_EQ(e.F, 1);
  EXPECT_EQ(e.keyKinds[0].str(), "ELEM");
  EXPECT_EQ(e.keyPositions[0], 3);
  EXPECT_EQ(e.keyOrdinals[0], 1);
  EXPECT_EQ(e.keyKinds[1].str(), "ELEM");
  EXPECT_EQ(e.keyPositions[1], 2);
  EXPECT_EQ(e.keyOrdinals[1], 2);
  EXPECT_EQ(e.linkKinds[0].str(), "NODE");
  EXPECT_EQ(e.linkPositions[0], -1);

  // The integers come back in the order A, D, E, C, B, F.
  Text<8> name("GSETMEMB");
  Text<4> category, kinds[3], links[5];
  Text<50> description;
  int a = 0, d = 0, ee = 0, c = 0, b = 0, f = 0, kp[3], ko[3], lp[5], lo[5];
  // The overload with separate arguments has to agree with the struct form; all six integers are
  // plain ints, so a swapped pair would compile unnoticed.
  DatatypeCatalogue(0, name, category, description, a, d, ee, c, b, f, kinds, kp, ko, links, lp, lo, ierr);
  EXPECT_EQ(ierr, 0);
  // GSETMEMB thus has A 1, D 0, E 1, C 0, B 3 and F 2; read alphabetically, the second value would
  // give B the 0 that belongs to D.
  EXPECT_EQ(std::vector<int>({a, d, ee, c, b, f}), std::vector<int>({1, 0, 1, 0, 3, 2}));
  EXPECT_EQ(kinds[2].str(), "GSET");
  EXPECT_EQ(kp[2], 4);
  EXPECT_EQ(links[1].str(), "ELEM");

  struct Case {
    const char* name;
    int ierr;
    const char* category;
  };
  // The names are spread over several categories. The lower-case gelmnt1 has to fail with -4 like
  // an unknown name: the lookup does not fold case.
  const Case cases[] = {{"IEND", 0, "GENE"},     {"BNLOAD", 0, "LOAD"},  {"RSUPTRAN", 0, "RESU"},
                        {"TDSERIES", 0, "SERI"}, {"W2MOTSUM", 0, "WHYD"}, {"AMDVELO", 0, "MELE"},
                        {"RDSOIDSP", 0, "SOIL"}, {"gelmnt1", -4, ""},     {"NOSUCH", -4, ""}};
  for (const Case& k : cases) {
    CatalogueEntry x;
    x.name = k.name;
    DatatypeCatalogue(0, x, ierr);
    EXPECT_EQ(ierr, k.ierr) << k.name;
    // The failing rows carry an empty category only as a filler, so it is not compared.
    if (k.ierr == 0) {
      EXPECT_EQ(x.category.str(), k.category) << k.name;
    }
  }
}

// Option 1 goes to the first position and option 2 to the next one. The position is kept between
// calls by the catalogue, not by the entry: each step passes a fresh one. Status 1 comes with the
// last name, -3 with a blank position, which still counts as a step.
TEST(DatatypeCatalogue, WalkOverEveryPosition) {
  CatalogueEntry e;
  int ierr = 0;
  DatatypeCatalogue(1, e, ierr);
  EXPECT_EQ(e.name.str(), "IDENT   ");
  std::vector<std::string> names{e.name.str()};
  std::vector<int> blanks;
  // The bound of 300 ends the loop if status 1 never comes.
  while (ierr != 1 && names.size() < 300) {
    CatalogueEntry x;
    DatatypeCatalogue(2, x, ierr);
    names.push_back(x.name.str());
    // Taken after the push, the size is the 1-based position just read.
    if (ierr == -3) blanks.push_back(static_cast<int>(names.size()));
  }
  ASSERT_EQ(names.size(), 192u);
  EXPECT_EQ(blanks, std::vector<int>({56}));
  EXPECT_EQ(names[55], "????????");
  EXPECT_EQ(names.back(), "IEND    ");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 192u);  // no name twice
  // Positions named in the layout of the catalogue.
  EXPECT_EQ(names[92], "TDLOAD  ");
  // Index 136 is position 137, since the vector counts from 0 and the catalogue from 1.
  EXPECT_EQ(names[136], "TDSERIES");
  EXPECT_EQ(names[143], "W1EXFORC");
  EXPECT_EQ(names[169], "AMATRIX ");
  EXPECT_EQ(names[178], "W2MOTDIF");
  EXPECT_EQ(names[180], "TSOILPRF");

  // A negative option returns the last position again; past 200 and an
  // unknown option give "????????" and 0.
  CatalogueEntry again;
  DatatypeCatalogue(-1, again, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(again.name.str(), "IEND    ");
  // The walk stands at 192, so eight steps reach 200; the ninth, below, runs past the end.
  for (int k = 0; k < 8; ++k) DatatypeCatalogue(2, again, ierr);  // blank positions 193-200
  EXPECT_EQ(ierr, -3);
  DatatypeCatalogue(2, again, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(again.name.str(), "????????");
  CatalogueEntry odd;
  DatatypeCatalogue(3, odd, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(odd.name.str(), "????????");
}

// Type 70 returns status 0 with -1 nodes, so a zero status alone does not mean that the count can
// be used as a size. Undefined types give 0 nodes and -1.
TEST(ElementTypes, NodeCounts) {
  struct Case {
    int type, nodes, ierr;
  };
  const Case cases[] = {{15, 2, 0},  {100, 21, 0}, {107, 24, 0}, {163, 27, 0}, {70, -1, 0}, {2, 2, 0},
                        {53, 0, -1}, {164, 0, -1}, {99, 0, -1},  {0, 0, -1},   {71, 0, -1}, {24, 4, 0}};
  for (const Case& c : cases) {
    int nodes = 77, ierr = 77;
    ELTNOD(c.type, nodes, ierr);
    EXPECT_EQ(nodes, c.nodes) << c.type;
    EXPECT_EQ(ierr, c.ierr) << c.type;
  }
}

TEST(ElementTypes, NamesBothWays) {
  struct ToName {
    int type;
    const char* name;
    int ierr;
  };
  // Type 2 has a node count in the test above but no name here: the two lookups do not accept the
  // same types.
  const ToName toName[] = {{15, "BEAM-2NODES", 0},         {2, "*UNDEFINED", -2},
                           {53, "*UNDEFINED", -2},          {140, "SOLID-21-T0-27-NODES", 0},
                           {200, "*UNDEFINED", -2},         {55, "AXISYMMETRIC-CONTACT-3+3NODES", 0}};
  for (const ToName& c : toName) {
    Text<30> name;
    int type = c.type, ierr = 77;
    // Type and name are both passed as variables because the option decides which is read and
    // which is written.
    ELTNAM(1, type, name, ierr);
    EXPECT_EQ(rtrim(name.view()), c.name) << c.type;
    EXPECT_EQ(ierr, c.ierr) << c.type;
  }

  struct ToType {
    const char* name;
    int type;
    int ierr;
  };
  // Unlike the catalogue, this lookup ignores case. A name need not lead back to its type: 140
  // gives SOLID-21-T0-27-NODES, which returns 100 with status 1. Parts of names, such as SHELL,
  // are not matched.
  const ToType toType[] = {{"BEAM-2NODES", 15, 0},       {"beam-2nodes", 15, 0},
                           {"SHELL-DRILLING-4", 60, 0},  {"SOLID-21-T0-27-NODES", 100, 1},
                           {"CONTACT-3+3NODES", 0, -3},  {"*UNDEFINED", 0, -3},
                           {"NO-SUCH-ELEMENT", 0, -3},   {"SHELL", 0, -3}};
  for (const ToType& c : toType) {
    Text<30> name(c.name);
    int type = 77, ierr = 77;
    ELTNAM(2, type, name, ierr);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(ierr, c.ierr) << c.name;
  }
  Text<30> name;
  int type = 15, ierr = 0;
  ELTNAM(3, type, name, ierr);
  EXPECT_EQ(ierr, -1);

  int a[4] = {1, 2, 3, 4};
  // Three elements are filled and the fourth has to keep its 4, which shows that the count is
  // respected.
  IFILL(3, 9, a);
  EXPECT_EQ(std::vector<int>(a, a + 4), std::vector<int>({9, 9, 9, 4}));
  // A count of 0 writes nothing, so the 9 stays.
  IFILL(0, 5, a);
  EXPECT_EQ(a[0], 9);
}

}  // namespace
