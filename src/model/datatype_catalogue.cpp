// The datatype catalogue: the constant table and its look-up and walk.
#include "model/datatype_catalogue.h"

namespace {

// One key or link of a datatype as a row of the table states it. The look-up hands the three
// values out unchanged and computes nothing from them. A slot a row leaves out is
// value-initialised to a null kind and two zeros, which is why the copy loops go by the row's
// counts and not by the array sizes.
struct Field {
  // The kind alone does not pick out a field: GNODE has two keys of kind NODE, at position 3 with
  // ordinal 1 and at position 2 with ordinal 2. Kinds must fit the four characters of the Text<4>
  // they are copied to.
  const char* kind;
  // The list order of a row need not follow this value, as GNODE puts position 3 before position
  // 2. In this table -1 is found among links only, and the second key of GELMNT2 has an empty kind
  // with position 0, so a caller must test the value before using it as an index.
  int position;
  int ordinal;
};

// One row of the table, filled by position in braces, so the order of the members here is the
// order of the values there. BNIEQ reads 0, 0, 1, 0, 0, 1: A 0, B 0, C 1, D 0, E 0, F 1, hence one
// key (NODE at 2) and one link (NODE at 3). Moving a member would silently shift the meaning of
// the integers in every row.
struct Datatype {
  // The null pointer is the sole mark of a blank row, and at() tests it, so code that goes through
  // at() never meets a null name, category or description.
  const char* name;  // nullptr: a blank position
  const char* category;
  const char* description;
  // B + C must equal the number of keys the row fills and F the number of its links, since the
  // copy loops trust these counts. GSETMEMB has B 3, C 0 and F 2 with three keys and two links. A
  // count raised without its entry would make the loop copy a null kind. The order here differs
  // from the parameter order A, D, E, C, B, F of the look-up.
  int A, B, C, D, E, F;
  // Reference keys come before the further keys, so a caller can split the list with B alone:
  // TDNODE with B 1 and C 1 has NODE as the reference key and NAME after it. A row with more than
  // kCatalogueKeys entries does not compile.
  Field keys[kCatalogueKeys];
  // GELREF1 is the row that fills all five slots. A datatype with more links needs a larger
  // kCatalogueLinks, which also enlarges the arrays of CatalogueEntry and the room that callers of
  // the long form must provide.
  Field links[kCatalogueLinks];
};

// Upper limit of the numbering for searches and walks, larger than the table itself. Positions 193
// to 200 have no row, and at() answers for them as it does for a blank one, so they can be asked
// for without reading beyond the array.
constexpr int kPositions = 200;
// Serves as array size and as end mark of a walk, so it must change together with the rows. With
// one row too many the table does not compile. With one too few the last element becomes a blank,
// and IEND, standing one place earlier, would no longer be reported as the last datatype.
constexpr int kUsed = 192;  // position of IEND, the last datatype

// Position k is kCatalogue[k - 1]; the positions after IEND are blank.
constexpr Datatype kCatalogue[kUsed] = {
    {"IDENT", "GENE", "Superelement - identification", 0, 0, 1, 0, 0, 0, {{"SUPE", 3, 2}}, {}},  // 1
    {"TEXT", "GENE", "Superelement - text", 0, 0, 0, 1, 1, 0, {}, {}},  // 2
    {"DATE", "GENE", "Superelement - date", 0, 0, 0, 1, 1, 0, {}, {}},  // 3
    {"UNITS", "GENE", "Units of the data", 0, 0, 0, 0, 0, 0, {}, {}},  // 4
    {"TDSUPNAM", "HIER", "Superelement - name", 1, 1, 1, 1, 0, 0, {{"HIER", 2, 1}, {"NAME", 5, 2}}, {}},  // 5
    {"HIERARCH", "HIER", "Superelement - hierarchy definition", 0, 1, 1, 0, 0, 3, {{"HIER", 2, 1}, {"SUPE", 3, 2}}, {{"HTRN", 6, 1}, {"HIER", 7, 1}, {"HIER", -1, 1}}},  // 6
    {"HSUPTRAN", "HIER", "Superelement - transformations", 0, 1, 0, 0, 0, 0, {{"HTRN", 2, 1}}, {}},  // 7
    {"HSUPSTAT", "HIER", "Superelement - status", 0, 1, 0, 0, 0, 0, {{"HTRN", 2, 1}}, {}},  // 8
    {"TDMATER", "MODL", "Material - name", 1, 1, 1, 1, 0, 0, {{"MATE", 2, 2}, {"NAME", 5, 2}}, {}},  // 9
    {"MISOSEL", "MODL", "Material - isotropic linear elastic", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 10
    {"MISOPL", "MODL", "Material - isotropic plastic", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 11
    {"MISOHL", "MODL", "Material - isotropic hyperelastic", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 12
    {"MISOHNL", "MODL", "Material - isotropic hyperelastic nonlinear", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 13
    {"MISOEML", "MODL", "Material - isotropic elastic, temperature depend.", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 14
    {"MISOAL", "MODL", "Material - isotropic axisymmetric", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 15
    {"MORSMEL", "MODL", "Material - anisotropic membrane", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 16
    {"MORSSEL", "MODL", "Material - anisotropic shell", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 17
    {"MORSSOL", "MODL", "Material - anisotropic solid", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 18
    {"MAXSPR", "MODL", "Material - axial spring", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 19
    {"MAXDMP", "MODL", "Material - axial damper", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 20
    {"MGSPRNG", "MODL", "Material - general spring", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 21
    {"MGDAMP", "MODL", "Material - general damper", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 22
    {"MSHGLSP", "MODL", "Material - spring to ground", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 23
    {"MGLMASS", "MODL", "Material - lumped mass", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 24
    {"MGLDAMP", "MODL", "Material - lumped damping", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 25
    {"MGMASS", "MODL", "Material - general mass", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 26
    {"MISTEL", "MODL", "Material - isotropic elastoplastic", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 27
    {"MTENONL", "MODL", "Material - tension only", 0, 0, 1, 0, 0, 0, {{"MATE", 2, 2}}, {}},  // 28
    {"TDSECT", "MODL", "Section - name", 1, 1, 1, 1, 0, 0, {{"SECT", 2, 1}, {"NAME", 5, 2}}, {}},  // 29
    {"GELTH", "MODL", "Section - thickness", 0, 1, 0, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 30
    {"GBEAMG", "MODL", "Section - general beam", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 31
    {"GIORH", "MODL", "Section - type I or H", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 32
    {"GUSYI", "MODL", "Section - unsymmetrical I", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 33
    {"GCHAN", "MODL", "Section - channel", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 34
    {"GBOX", "MODL", "Section - box", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 35
    {"GPIPE", "MODL", "Section - type Pipe", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 36
    {"GBARM", "MODL", "Section - massive bar", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 37
    {"GTONP", "MODL", "Section - T on plate", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 38
    {"GDOBO", "MODL", "Section - double bottom", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 39
    {"GLSEC", "MODL", "Section - L", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 40
    {"GIORHR", "MODL", "Section - I or H with radius", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 41
    {"GCHANR", "MODL", "Section - channel with radius", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 42
    {"GLSECR", "MODL", "Section - L with radius", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 43
    {"GPGDOW", "MODL", "Section - plate girder down", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 44
    {"GPGBOX", "MODL", "Section - plate girder box", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 45
    {"TSLAYER", "MODL", "Section - layer name", 1, 1, 1, 1, 0, 0, {{"SECT", 2, 1}, {"NAME", 5, 2}}, {}},  // 46
    {"GSLAYER", "MODL", "Section - layered shell", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 47
    {"GSLPLATE", "MODL", "Section - layer plate", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 48
    {"GSLSTIFF", "MODL", "Section - layer stiffener", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 49
    {"GSEPSPEC", "MODL", "Section - separate specification", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 50
    {"GECC", "MODL", "Section - eccentricity", 0, 0, 1, 0, 0, 0, {{"SECT", 2, 1}}, {}},  // 51
    {"TDSCONC", "MODL", "Strucure Concept - name", 1, 1, 1, 1, 0, 0, {{"ICON", 2, 1}, {"NAME", 5, 2}}, {}},  // 52
    {"SCONCEPT", "MODL", "Strucure Concept - definition", 1, 0, 1, 0, 0, 0, {{"ICON", 3, 1}}, {}},  // 53
    {"SCONMESH", "MODL", "Strucure Concept - mesh", 1, 0, 1, 0, 0, 0, {{"ICON", 3, 1}}, {}},  // 54
    {"SCONPLIS", "MODL", "Strucure Concept - Property list", 1, 0, 1, 0, 0, 0, {{"ICON", 3, 1}}, {}},  // 55
    {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, {}, {}},  // 56: blank
    {"SPROSELE", "MODL", "Strucure Concept - Property selctor", 1, 0, 1, 0, 0, 0, {{"ISEL", 3, 1}}, {}},  // 57
    {"SPROSECT", "MODL", "Strucure Concept - section property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 58
    {"SPROMATR", "MODL", "Strucure Concept - material property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 59
    {"SPROSEGM", "MODL", "Strucure Concept - segment property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 60
    {"SPROHYDR", "MODL", "Strucure Concept - hydrodynamic property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 61
    {"SPROCODE", "MODL", "Strucure Concept - code check property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 62
    {"SPROORIE", "MODL", "Strucure Concept - orientation property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 63
    {"SPROECCE", "MODL", "Strucure Concept - eccentricity property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 64
    {"SPROPILE", "MODL", "Strucure Concept - pile property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 65
    {"SPROSOIL", "MODL", "Strucure Concept - soil property", 1, 0, 1, 0, 0, 0, {{"IVAL", 3, 1}}, {}},  // 66
    {"BNTRCOS", "MODL", "Node - transformation", 0, 1, 0, 0, 0, 0, {{"TRAN", 2, 1}}, {}},  // 67
    {"GUNIVEC", "MODL", "Element - unit vector", 0, 1, 0, 0, 0, 0, {{"TRAN", 2, 1}}, {}},  // 68
    {"GECCEN", "MODL", "Eccentricity", 0, 1, 0, 0, 0, 0, {{"ECCE", 2, 1}}, {}},  // 69
    {"GELINT", "MODL", "Element - integration points", 0, 1, 0, 0, 0, 0, {{"ECCE", 2, 1}}, {}},  // 70
    {"BELFIX", "MODL", "Element - end fixation", 0, 1, 0, 0, 0, 0, {{"FIXA", 2, 1}}, {}},  // 71
    {"MTEMP", "MODL", "Material - temperature", 0, 1, 0, 0, 0, 0, {{"OTHE", 2, 1}}, {}},  // 72
    {"TDNODE", "MODL", "Node - name", 1, 1, 1, 1, 0, 0, {{"NODE", 2, 1}, {"NAME", 5, 2}}, {}},  // 73
    {"GNODE", "MODL", "Node - identification", 0, 1, 1, 0, 0, 0, {{"NODE", 3, 1}, {"NODE", 2, 2}}, {}},  // 74
    {"GCOORD", "MODL", "Node - coordinates", 0, 1, 0, 0, 0, 0, {{"NODE", 2, 1}}, {}},  // 75
    {"BNBCD", "MODL", "Node - boundary conditions", 0, 1, 0, 0, 0, 0, {{"NODE", 2, 1}}, {}},  // 76
    {"BNIEQ", "MODL", "Node - equivalence", 0, 0, 1, 0, 0, 1, {{"NODE", 2, 1}}, {{"NODE", 3, 1}}},  // 77
    {"BLDEP", "MODL", "Node - linear dependence", 0, 0, 1, 0, 0, 1, {{"NODE", 2, 1}}, {{"NODE", -1, 1}}},  // 78
    {"BQDP", "MODL", "Node - simple linear dependence", 0, 1, 0, 0, 0, 1, {{"NODE", 2, 1}}, {{"NODE", -1, 1}}},  // 79
    {"BNDOF", "MODL", "Node - degrees of freedom", 0, 1, 0, 0, 0, 1, {{"NODE", 2, 1}}, {{"TRAN", -1, 1}}},  // 80
    {"BNMASS", "MODL", "Node - mass", 0, 1, 0, 0, 0, 0, {{"NODE", 2, 1}}, {}},  // 81
    {"TDELEM", "MODL", "Element - name", 1, 1, 1, 1, 0, 0, {{"ELEM", 2, 1}, {"NAME", 5, 2}}, {}},  // 82
    {"GELMNT1", "MODL", "Element - identification", 0, 1, 1, 0, 0, 1, {{"ELEM", 3, 1}, {"ELEM", 2, 2}}, {{"NODE", -1, 1}}},  // 83
    {"GELMNT2", "MODL", "Superelement - connection", 0, 1, 1, 0, 0, 1, {{"ELEM", 2, 1}, {"", 0, 0}}, {{"NODE", -1, 1}}},  // 84
    {"GELREF1", "MODL", "Element - references", 0, 1, 0, 0, 0, 5, {{"ELEM", 2, 1}}, {{"MATE", 3, 2}, {"SECT", -1, 3}, {"TRAN", -1, 3}, {"ECCE", -1, 1}, {"FIXA", -1, 1}}},  // 85
    {"MTRSOL", "MODL", "Element - solid matrix", 0, 1, 0, 0, 0, 0, {{"ELEM", 2, 1}}, {}},  // 86
    {"MTRMEL", "MODL", "Element - membrane matrix", 0, 1, 0, 0, 0, 0, {{"ELEM", 2, 1}}, {}},  // 87
    {"MTRSEL", "MODL", "Element - shell matrix", 0, 1, 0, 0, 0, 0, {{"ELEM", 2, 1}}, {}},  // 88
    {"BEMASS1", "MODL", "Element - added mass", 0, 1, 0, 0, 0, 0, {{"ELEM", 3, 1}}, {}},  // 89
    {"BEDRAG1", "MODL", "Element - damping", 0, 1, 0, 0, 0, 0, {{"ELEM", 3, 1}}, {}},  // 90
    {"TDSETNAM", "MODL", "Set - name", 1, 1, 1, 1, 0, 0, {{"GSET", 2, 1}, {"NAME", 5, 2}}, {}},  // 91
    {"GSETMEMB", "MODL", "Set - members", 1, 3, 0, 0, 1, 2, {{"GSET", 2, 1}, {"GSET", 3, 1}, {"GSET", 4, 1}}, {{"NODE", -1, 1}, {"ELEM", -1, 1}}},  // 92
    {"TDLOAD", "LOAD", "Load case - name", 1, 1, 1, 1, 0, 0, {{"LOAD", 2, 1}, {"NAME", 5, 2}}, {}},  // 93
    {"BGRAV", "LOAD", "Load - gravity", 0, 1, 0, 0, 1, 0, {{"LOAD", 2, 1}}, {}},  // 94
    {"BNLOAD", "LOAD", "Load - nodal load", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {}},  // 95
    {"BNDISPL", "LOAD", "Load - nodal displacement", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {}},  // 96
    {"BRIGAC", "LOAD", "Load - rigid body acceleration", 0, 1, 0, 0, 0, 0, {{"LOAD", 2, 1}}, {}},  // 97
    {"BRIGVE", "LOAD", "Load - rigid body velocity", 0, 1, 0, 0, 0, 0, {{"LOAD", 2, 1}}, {}},  // 98
    {"BRIGDI", "LOAD", "Load - rigid body displacement", 0, 1, 0, 0, 0, 0, {{"LOAD", 2, 1}}, {}},  // 99
    {"BNTEMP", "LOAD", "Load - nodal temperature", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {}},  // 100
    {"BNACCLO", "LOAD", "Load - nodal acceleration", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {}},  // 101
    {"BNWALO", "LOAD", "Load - nodal wave load", 0, 2, 0, 0, 0, 0, {{"LOAD", 2, 1}, {"NODE", 3, 1}}, {}},  // 102
    {"BNLOAX", "LOAD", "Load - nodal load in local axes", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"NODE", 6, 1}}, {}},  // 103
    {"BEUSLO", "LOAD", "Load - surface load", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 104
    {"BEUVLO", "LOAD", "Load - volume load", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 105
    {"BELLO2", "LOAD", "Load - line load", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 106
    {"BELOAD1", "LOAD", "Load - distributed beam load", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 107
    {"BEWALO1", "LOAD", "Load - element wave load", 0, 2, 0, 0, 0, 0, {{"LOAD", 2, 1}, {"ELEM", 3, 1}}, {}},  // 108
    {"BELLAX", "LOAD", "Load - line load in local axes", 0, 2, 0, 0, 0, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 109
    {"BEISTE", "LOAD", "Load - initial strain", 0, 2, 0, 0, 1, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 110
    {"BSELL", "LOAD", "Load - superelement load", 0, 2, 0, 0, 0, 1, {{"LOAD", 2, 1}, {"ELEM", 3, 1}}, {{"LOAD", -1, 1}}},  // 111
    {"BNINCO", "LOAD", "Load - initial condition", 0, 2, 0, 0, 0, 0, {{"LOAD", 2, 1}, {"ELEM", 6, 1}}, {}},  // 112
    {"TDRESREF", "RESU", "Results - name", 1, 1, 1, 1, 0, 0, {{"IRES", 2, 1}, {"NAME", 5, 2}}, {}},  // 113
    {"RDRESREF", "RESU", "Results - reference", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 114
    {"RDRESCMB", "RESU", "Results - combination", 0, 1, 0, 0, 0, 0, {{"ERES", 2, 1}}, {}},  // 115
    {"RBLODCMB", "RESU", "Results - load combination", 0, 1, 0, 0, 0, 0, {{"LOAD", 2, 1}}, {}},  // 116
    {"RDMLFACT", "RESU", "Results - mode factors", 0, 1, 0, 0, 0, 0, {{"CDVA", 2, 1}}, {}},  // 117
    {"RDNODRES", "RESU", "Results - node results", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 118
    {"RDNODREA", "RESU", "Results - node reactions", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 119
    {"RDNODBOC", "RESU", "Results - node boundary conditions", 0, 1, 0, 0, 0, 0, {{"BCON", 2, 1}}, {}},  // 120
    {"RDSTRESS", "RESU", "Results - stress definition", 0, 1, 0, 0, 0, 0, {{"CSTR", 2, 1}}, {}},  // 121
    {"RDSTRAIN", "RESU", "Results - strain definition", 0, 1, 0, 0, 0, 0, {{"CSTN", 2, 1}}, {}},  // 122
    {"RDFORCES", "RESU", "Results - force definition", 0, 1, 0, 0, 0, 0, {{"CFOR", 2, 1}}, {}},  // 123
    {"RDELNFOR", "RESU", "Results - element node forces", 0, 1, 0, 0, 0, 0, {{"CEFR", 2, 1}}, {}},  // 124
    {"RDPOINTS", "RESU", "Results - result points", 0, 1, 0, 0, 0, 0, {{"IRPA", 2, 1}}, {}},  // 125
    {"RDIELCOR", "RESU", "Results - integration point coordinates", 0, 1, 0, 0, 0, 0, {{"ICOR", 2, 1}}, {}},  // 126
    {"RSUPTRAN", "RESU", "1st level superelement transformation", 0, 1, 0, 0, 0, 0, {{"RTRN", 2, 1}}, {}},  // 127
    {"RVNODDIS", "RESU", "Results - node displacements", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 128
    {"RVNODVEL", "RESU", "Results - node velocities", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 129
    {"RVNODACC", "RESU", "Results - node accelerations", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 130
    {"RVNODREA", "RESU", "Results - node reactions", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 131
    {"RVSTRESS", "RESU", "Results - stresses", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 132
    {"RVSTRAIN", "RESU", "Results - strains", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 133
    {"RVFORCES", "RESU", "Results - forces", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 134
    {"RVELNFOR", "RESU", "Results - element node forces", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 135
    {"RVFATDAM", "RESU", "Results - fatigue damage", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 136
    {"TDSERIES", "SERI", "Series - name", 1, 1, 1, 1, 0, 0, {{"ISER", 2, 1}, {"NAME", 5, 2}}, {}},  // 137
    {"RSUMLOAD", "RESU", "Results - load sums", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 138
    {"RSUMREAC", "RESU", "Results - reaction sums", 0, 1, 0, 0, 0, 0, {{"IRES", 2, 1}}, {}},  // 139
    {"RSUMMASS", "RESU", "Results - mass sums", 0, 0, 0, 0, 0, 0, {}, {}},  // 140
    {"RDSERIES", "SERI", "Series - definition", 0, 1, 0, 0, 0, 0, {{"ISER", 2, 1}}, {}},  // 141
    {"RVORDINA", "SERI", "Series - ordinates", 0, 1, 0, 0, 0, 0, {{"IORD", 2, 1}}, {}},  // 142
    {"RVABSCIS", "SERI", "Series - abscissae", 0, 1, 0, 0, 0, 0, {{"IABS", 2, 1}}, {}},  // 143
    {"W1EXFORC", "WHYD", "Hydrodynamics - first order exciting forces", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 144
    {"W1MOTION", "WHYD", "Hydrodynamics - first order motions", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 145
    {"W1VELOCI", "WHYD", "Hydrodynamics - first order velocities", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 146
    {"W1ACCELE", "WHYD", "Hydrodynamics - first order accelerations", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 147
    {"W1SFORCE", "WHYD", "Hydrodynamics - first order section forces", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 148
    {"W2EXFDIF", "WHYD", "Hydrodynamics - difference frequency forces", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 149
    {"W2EXFSUM", "WHYD", "Hydrodynamics - sum frequency forces", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 150
    {"W2FLUDIF", "WHYD", "Hydrodynamics - difference frequency fluid", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 151
    {"W2FLUSUM", "WHYD", "Hydrodynamics - sum frequency fluid", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 152
    {"W2HDRIFT", "WHYD", "Hydrodynamics - horizontal drift", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 153
    {"W2MDRIFT", "WHYD", "Hydrodynamics - mean drift", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 154
    {"WBODY", "WHYD", "Hydrodynamics - body", 0, 1, 0, 0, 0, 0, {{"BODY", 2, 1}}, {}},  // 155
    {"WDRESREF", "WHYD", "Hydrodynamics - results reference", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 156
    {"WFKPOINT", "WHYD", "Hydrodynamics - fluid kinematics points", 0, 1, 0, 0, 0, 0, {{"FKPN", 2, 1}}, {}},  // 157
    {"WFLUIDKN", "WHYD", "Hydrodynamics - fluid kinematics", 0, 1, 0, 0, 0, 0, {{"FKPN", 2, 1}}, {}},  // 158
    {"WGLOBDEF", "WHYD", "Hydrodynamics - global definitions", 0, 0, 0, 0, 0, 0, {}, {}},  // 159
    {"WGRESPON", "WHYD", "Hydrodynamics - global response", 0, 1, 0, 0, 0, 0, {{"GRES", 2, 1}}, {}},  // 160
    {"WSECTION", "WHYD", "Hydrodynamics - section", 0, 1, 0, 0, 0, 0, {{"WSEC", 2, 1}}, {}},  // 161
    {"TDBODNAM", "WHYD", "Hydrodynamics - body name", 1, 1, 1, 1, 0, 0, {{"BODY", 2, 1}, {"NAME", 5, 2}}, {}},  // 162
    {"TDRSPNAM", "WHYD", "Hydrodynamics - response name", 1, 1, 1, 1, 0, 0, {{"WRES", 2, 1}, {"NAME", 5, 2}}, {}},  // 163
    {"TDSCATTE", "WHYD", "Hydrodynamics - scatter name", 1, 1, 1, 1, 0, 0, {{"SCAT", 2, 1}, {"NAME", 5, 2}}, {}},  // 164
    {"WBODCON", "WHYD", "Hydrodynamics - body connection", 0, 1, 0, 0, 0, 0, {{"BODY", 2, 1}}, {}},  // 165
    {"WSCATTER", "WHYD", "Hydrodynamics - scatter diagram", 0, 1, 0, 0, 0, 0, {{"SCAT", 2, 1}}, {}},  // 166
    {"W1MATRIX", "WHYD", "Hydrodynamics - first order matrices", 0, 1, 0, 0, 0, 0, {{"WMAT", 2, 1}}, {}},  // 167
    {"W1PANPRE", "WHYD", "Hydrodynamics - panel pressures", 0, 1, 0, 0, 0, 0, {{"NDEX", 2, 1}}, {}},  // 168
    {"W1PANEL", "WHYD", "Hydrodynamics - panels", 0, 1, 0, 0, 0, 0, {{"NDEX", 2, 1}}, {}},  // 169
    {"AMATRIX", "MELE", "Matrix element - matrix", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 170
    {"AMDACCL", "MELE", "Matrix element - accelerations", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 171
    {"AMDDAMP", "MELE", "Matrix element - damping", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 172
    {"AMDDISP", "MELE", "Matrix element - displacements", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 173
    {"AMDFREQ", "MELE", "Matrix element - frequencies", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 174
    {"AMDLOAD", "MELE", "Matrix element - loads", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 175
    {"AMDMASS", "MELE", "Matrix element - mass", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 176
    {"AMDSTIFF", "MELE", "Matrix element - stiffness", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 177
    {"AMDVELO", "MELE", "Matrix element - velocities", 0, 1, 0, 0, 0, 0, {{"MATR", 2, 1}}, {}},  // 178
    {"W2MOTDIF", "WHYD", "Hydrodynamics - difference frequency motions", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 179
    {"W2MOTSUM", "WHYD", "Hydrodynamics - sum frequency motions", 0, 1, 0, 0, 0, 0, {{"WRES", 2, 1}}, {}},  // 180
    {"TSOILPRF", "SOIL", "Soil - profile name", 0, 0, 0, 0, 0, 0, {}, {}},  // 181
    {"RDSOILDI", "SOIL", "Soil - data identification", 0, 0, 0, 0, 0, 0, {}, {}},  // 182
    {"RVSOILAY", "SOIL", "Soil - layers", 0, 0, 0, 0, 0, 0, {}, {}},  // 183
    {"RDSOIPRF", "SOIL", "Soil - profile", 0, 0, 0, 0, 0, 0, {}, {}},  // 184
    {"RVSOILPY", "SOIL", "Soil - p-y curves", 0, 0, 0, 0, 0, 0, {}, {}},  // 185
    {"RVSOILQZ", "SOIL", "Soil - q-z curves", 0, 0, 0, 0, 0, 0, {}, {}},  // 186
    {"RVSOILTZ", "SOIL", "Soil - t-z curves", 0, 0, 0, 0, 0, 0, {}, {}},  // 187
    {"RVSOILBM", "SOIL", "Soil - bending moments", 0, 0, 0, 0, 0, 0, {}, {}},  // 188
    {"RVSOILDM", "SOIL", "Soil - damping", 0, 0, 0, 0, 0, 0, {}, {}},  // 189
    {"RVSOILBS", "SOIL", "Soil - base shear", 0, 0, 0, 0, 0, 0, {}, {}},  // 190
    {"RDSOIDSP", "SOIL", "Soil - displacements", 0, 0, 0, 0, 0, 0, {}, {}},  // 191
    {"IEND", "GENE", "Superelement - end of file", 0, 0, 0, 0, 0, 0, {}, {}},  // 192

};

// The only state kept between calls, and shared by all callers: starting a second walk moves the
// first one too. It is 0 until the first walk, so option 2 without a preceding option 1 begins at
// position 1. It also moves onto positions without a datatype, while a look-up by name leaves it
// alone and may be done in the middle of a walk.
int lastPosition = 0;  // position of the last datatype returned by options 1 and 2

// Single access point to the table, turning the 1-based position into an index. A null result
// covers three cases alike: a position below 1, one after IEND, and the blank row at 56.
const Datatype* at(int position) {
  // The range tests must stand before the name test, because the evaluation stops at the first
  // true condition and so never indexes the array with a position of 0 or 193.
  if (position < 1 || position > kUsed || !kCatalogue[position - 1].name) return nullptr;
  return &kCatalogue[position - 1];
}

}  // namespace

// Works in two stages: the option is first turned into a position, then the row at that position
// is copied out. Paths without a datatype leave early and, at most, set the name and IERR, so
// category, description, integers and arrays keep what the caller had in them. The key arrays need
// room for kCatalogueKeys entries and the link arrays for kCatalogueLinks, as no lengths are
// passed.
void DatatypeCatalogue(int option, CharRef name, CharRef category, CharRef description, int& A, int& D, int& E,
                       int& C, int& B, int& F, Text<4>* keyKinds, int* keyPositions, int* keyOrdinals,
                       Text<4>* linkKinds, int* linkPositions, int* linkOrdinals, int& IERR) {
  IERR = 0;
  // 0 stands for no position. The search below uses it as its stop condition and its not-found
  // mark, which works because positions start at 1.
  int position = 0;
  if (option < 0) {
    position = lastPosition;
    IERR = -1;
  } else if (option == 0) {
    // Linear search that ends at the first match, since a position other than 0 stops the loop. It
    // runs on to 200, where the positions after 192 cost a call of at() each and can never match.
    for (int k = 1; k <= kPositions && position == 0; ++k) {
      const Datatype* d = at(k);
      // The null test has to come first: position 56 is passed on the way to every later datatype,
      // and it has no name to compare with.
      if (d && text_eq(name.view(), d->name)) position = k;
    }
    if (position == 0) {
      // The name is left as the caller gave it, unlike the other unsuccessful paths, which
      // overwrite it with question marks.
      IERR = -4;
      return;
    }
  } else if (option == 1 || option == 2) {
    // Option 1 restarts the walk wherever it stood. Option 2 steps by position and not by
    // datatype, so after SCONPLIS at 55 it goes to the blank 56, and the next call goes on to
    // SPROSELE at 57.
    position = option == 1 ? 1 : lastPosition + 1;
    // Reached only by going on after IEND. Calls for 193 to 200 give IERR -3 each, and the one
    // after them would be 201 and ends here with IERR 0. The stored position stays at 200, so
    // further calls give the same answer until option 1 is used. IERR 0 alone is therefore no
    // proof that a datatype was returned.
    if (position > kPositions) {
      name = "????????";
      return;
    }
    // Stored before the test for a row. Were it stored only on success, option 2 would try
    // position 56 again and again and the walk would never get past it.
    lastPosition = position;
    // A caller walking the table has to treat -3 as a gap and carry on. Stopping at the first IERR
    // other than 0 would end the walk at position 56 and miss everything from SPROSELE onwards.
    if (!at(position)) {
      name = "????????";
      IERR = -3;
      return;
    }
    // The end is recognised by position and not by the name IEND. The row is still copied below,
    // so the caller gets IEND as a normal answer together with the signal to stop. From option 1
    // to this point a walk takes 192 calls, one of which is the gap at 56. A look-up of IEND by
    // name does not pass here and keeps IERR 0.
    if (position == kUsed) IERR = 1;
  } else {
    name = "????????";
    return;
  }

  const Datatype* d = at(position);
  // Only a negative option can arrive here without a row, because the search has found a named one
  // and the walk has already left on a blank. IERR keeps the -1 set above.
  if (!d) {
    name = "????????";
    return;
  }
  // Safe to overwrite for option 0 as well, since the search has finished comparing with the
  // caller's text. For the walk and for negative options this is where the name becomes an output.
  name = d->name;
  category = d->category;
  description = d->description;
  // Each integer is assigned by its own name because the parameters come in the order A, D, E, C,
  // B, F and the members in alphabetical order. All are plain int, so a swapped pair would compile
  // without a message.
  A = d->A;
  B = d->B;
  C = d->C;
  D = d->D;
  E = d->E;
  F = d->F;
  // Copies only the entries in use, and the rest of the caller's arrays stays untouched. In a walk
  // with one reused entry, GSETMEMB fills three keys and TDLOAD after it just two, so the third
  // slot still shows GSET at position 4. Callers must therefore read no further than B + C. The
  // second condition keeps a wrong count in a row from running over the arrays.
  for (int k = 0; k < d->B + d->C && k < kCatalogueKeys; ++k) {
    keyKinds[k] = d->keys[k].kind;
    keyPositions[k] = d->keys[k].position;
    keyOrdinals[k] = d->keys[k].ordinal;
  }
  // Same scheme with F as the count: HIERARCH fills three slots and GNODE none, so links of an
  // earlier answer remain in a reused entry and must be ignored beyond F.
  for (int k = 0; k < d->F && k < kCatalogueLinks; ++k) {
    linkKinds[k] = d->links[k].kind;
    linkPositions[k] = d->links[k].position;
    linkOrdinals[k] = d->links[k].ordinal;
  }
}

// Forwards to the long form, with the members of e as its outputs and the arrays of CatalogueEntry
// sized by the same two constants that bound the copy loops. Set e.name before calling with option
// 0. The entry is not cleared first, so after an unsuccessful call the other members still
// describe the previous datatype. The integers must be passed in the order A, D, E, C, B, F, since
// the compiler cannot tell them apart.
void DatatypeCatalogue(int option, CatalogueEntry& e, int& IERR) {
  DatatypeCatalogue(option, e.name, e.category, e.description, e.A, e.D, e.E, e.C, e.B, e.F, e.keyKinds,
                    e.keyPositions, e.keyOrdinals, e.linkKinds, e.linkPositions, e.linkOrdinals, IERR);
}
