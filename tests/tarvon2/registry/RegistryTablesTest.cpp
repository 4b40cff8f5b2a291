/*
 * Fills ParameterTable, SocketTable and StateTable from the fixed definition lists in the engine's
 * order, then checks the counts and names by row index. It also checks what unregistered indexes
 * give, lookups by control id and by name, editor data pointers, socket kinds and targets,
 * capacity limits, name truncation and state defaults. FilledTables is the fixture, built fresh in
 * each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarvon2/registry/ParameterTable.h"
#include "tarvon2/registry/SocketTable.h"
#include "tarvon2/registry/StateTable.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using namespace tarvon;

// The three tables filled from the fixed lists, as the engine does.
struct FilledTables {
    // Registration order fixes the row indexes: parameter row i comes from
    // kParameterDefinitions[i]. Each socket s gets the address of its own slot &targets[s], so a
    // later test can tell the targets apart. States are added without a target.
    FilledTables() {
        for (const ParameterDefinition& p : kParameterDefinitions)
            parameters.addParameter(p.controlId, p.name, 0.0f);
        for (int s = 0; s < kNumSockets; ++s)
            sockets.addSocket(&targets[s], kSocketDefinitions[s].name, kSocketDefinitions[s].kind);
        for (const char* name : kStateNames) states.addState(nullptr, name, 0, 0);
    }
    ParameterTable parameters;
    SocketTable sockets;
    StateTable states;
    // Only the slots' addresses are used. Taking them in the constructor body is valid because all
    // members are initialized by then.
    float* targets[kNumSockets] = {};
};

TEST(Registry, CountsAndNamesInRegistrationOrder) {
    FilledTables t;
    // 73 parameters, 42 sockets and 12 states, one row per definition.
    EXPECT_EQ(t.parameters.getCount(), 73);
    EXPECT_EQ(t.sockets.getCount(), 42);
    EXPECT_EQ(t.states.getCount(), 12);
    struct Case {
        int index;
        const char* name;
    } parameters[] = {{0, "Master Tuning"}, {9, "Tempo"}, {39, "Sync 2->1"}, {42, "Accent Ext."},
                      {61, "Env Follow Release"}, {62, "Output Variable"}, {64, "Output Variable"},
                      {72, "Inverter 2 Mode"}};
    // The cases include the duplicate name "Output Variable" at rows 62 and 64, so names are not
    // unique.
    for (const Case& c : parameters) {
        char text[parameter_row_t::kTextSize];
        t.parameters.getParameterName(c.index, text);
        EXPECT_STREQ(text, c.name);
    }
    char text[socket_row_t::kNameSize];
    t.sockets.getSocketName(40, text);
    EXPECT_STREQ(text, "Attn. 1 Unipolar out");
    char state[state_row_t::kNameSize];
    t.states.getStateName(11, state);
    EXPECT_STREQ(state, "PatternWriteProtect");
}

// 18 characters is the longest definition name, which fits the name field.
TEST(Registry, EveryNameFitsTheHostsParameterText) {
    size_t longest = 0;
    for (const ParameterDefinition& p : kParameterDefinitions) longest = std::max(longest, std::strlen(p.name));
    EXPECT_EQ(longest, 18u);  // "Env Follow Release", "VEG Trigger Source"
}

// The buffers start as "junk" to prove the getters write. An unregistered parameter or state gives
// an empty name and an unregistered socket gives "N/A". This holds even for socket indexes 42 to
// 127, whose rows exist.
TEST(Registry, UnregisteredIndexesGiveTheirDefinedTexts) {
    FilledTables t;
    for (int index : {-1, 73, 1023, 1024, 100000}) {
        char name[parameter_row_t::kTextSize] = "junk";
        t.parameters.getParameterName(index, name);
        EXPECT_STREQ(name, "") << index;
    }
    for (int index : {-1, 42, 127, 128}) {
        char name[socket_row_t::kNameSize] = "junk";
        t.sockets.getSocketName(index, name);
        EXPECT_STREQ(name, "N/A") << index;
    }
    char state[state_row_t::kNameSize] = "junk";
    t.states.getStateName(12, state);
    EXPECT_STREQ(state, "");
}

// Control id 0 first appears at row 11, so the rows before it carry other ids. Where an id
// repeats, the lowest row wins, and unknown ids and -1 give -1.
TEST(Registry, ControlIdLookupFindsTheFirstRow) {
    FilledTables t;
    struct Case {
        int controlId;
        int index;
    } cases[] = {{0, 11}, {202, 1}, {603, 9}, {200, 10}, {1317, 66}, {905, 65}, {9999, -1}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(t.parameters.getParameterIndexFromControlID(c.controlId), c.index);
}

// The duplicate "Output Variable" resolves to row 62, not 64. A null name gives -1.
TEST(Registry, NameLookupIgnoresCaseAndFindsTheFirstRow) {
    FilledTables t;
    EXPECT_EQ(t.parameters.getParameterIndex("output variable"), 62);
    EXPECT_EQ(t.parameters.getParameterIndex("OUTPUT VARIABLE"), 62);
    EXPECT_EQ(t.parameters.getParameterIndex("filter cutoff"), 1);
    EXPECT_EQ(t.parameters.getParameterIndex("no such"), -1);
    EXPECT_EQ(t.parameters.getParameterIndex(nullptr), -1);
    // no row has a value pointer
    EXPECT_EQ(t.parameters.getParameterByName("Tempo"), 0.0f);
}

// Editor data is stored per registered row. Setting it on unregistered index 500 is dropped and
// reads back null, and so does a negative index.
TEST(Registry, EditorDataPerParameter) {
    FilledTables t;
    int control = 0;
    EXPECT_EQ(t.parameters.getParameterDataPtr(5), nullptr);
    t.parameters.setParameterData(5, &control);
    EXPECT_EQ(t.parameters.getParameterDataPtr(5), &control);
    t.parameters.setParameterData(500, &control);  // not registered: kept nowhere
    EXPECT_EQ(t.parameters.getParameterDataPtr(500), nullptr);
    EXPECT_EQ(t.parameters.getParameterDataPtr(-3), nullptr);
}

// Each registered socket is an input or an output, 21 of each, and each points at its own target
// slot.
TEST(Registry, TwentyOneInputsAndTwentyOneOutputsEachWithItsOwnTarget) {
    FilledTables t;
    int inputs = 0, outputs = 0;
    for (int s = 0; s < kNumSockets; ++s) {
        int kind = t.sockets.getKind(s);
        inputs += kind == socket_row_t::Input;
        outputs += kind == socket_row_t::Output;
        EXPECT_EQ(t.sockets.getSocketPtr(s)->target, &t.targets[s]);
    }
    EXPECT_EQ(inputs, 21);
    EXPECT_EQ(outputs, 21);
    EXPECT_EQ(t.sockets.getKind(kSockMgCvOutput), socket_row_t::Output);
    EXPECT_EQ(t.sockets.getKind(kSockChannelPressure), socket_row_t::Output);
    EXPECT_EQ(t.sockets.getKind(kSockNoiseCv), socket_row_t::Input);
}

// Socket rows exist up to 127, and an unregistered one reads kind 0; index 128 and -1 give null.
TEST(Registry, SocketRowsExistUpTo127) {
    FilledTables t;
    ASSERT_NE(t.sockets.getSocketPtr(127), nullptr);
    EXPECT_EQ(t.sockets.getSocketPtr(127)->kind, 0);
    EXPECT_EQ(t.sockets.getSocketPtr(128), nullptr);
    EXPECT_EQ(t.sockets.getSocketPtr(-1), nullptr);
    EXPECT_EQ(t.sockets.getKind(127), 0);
}

// Each table takes exactly kCapacity rows. The next add returns false and the count stays at
// capacity.
TEST(Registry, FullTablesRefuseRows) {
    ParameterTable parameters;
    for (int i = 0; i < ParameterTable::kCapacity; ++i) ASSERT_TRUE(parameters.addParameter(i, "p", 0.0f));
    EXPECT_FALSE(parameters.addParameter(1, "one too many", 0.0f));
    EXPECT_EQ(parameters.getCount(), ParameterTable::kCapacity);

    SocketTable sockets;
    for (int i = 0; i < SocketTable::kCapacity; ++i) ASSERT_TRUE(sockets.addSocket(nullptr, "s", 1));
    EXPECT_FALSE(sockets.addSocket(nullptr, "one too many", 1));

    StateTable states;
    for (int i = 0; i < StateTable::kCapacity; ++i) ASSERT_TRUE(states.addState(nullptr, "s", 0, 0));
    EXPECT_FALSE(states.addState(nullptr, "one too many", 0, 0));
}

// A 200-character name is cut to kTextSize - 1 characters, leaving room for the terminator.
TEST(Registry, OverLongNamesAreCutToTheField) {
    ParameterTable parameters;
    std::string longName(200, 'n');
    parameters.addParameter(1, longName.c_str(), 0.0f);
    char text[parameter_row_t::kTextSize];
    parameters.getParameterName(0, text);
    EXPECT_EQ(std::strlen(text), size_t(parameter_row_t::kTextSize - 1));
}

// Registering a state with a target writes the default into it, so 99 becomes 7.
TEST(Registry, AStateWithATargetGetsItsDefault) {
    StateTable states;
    int value = 99;
    states.addState(&value, "x", 7, 0);
    EXPECT_EQ(value, 7);
}

}  // namespace
