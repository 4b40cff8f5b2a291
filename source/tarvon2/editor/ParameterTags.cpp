/*
 * Holds the two static tables behind the parameter tag header. kRows pairs each panel control tag
 * with the engine parameter it sets and the rule for its events. kRegistered lists the pairings
 * the editor hands to the engine when the panel opens. find scans kRows from the start and returns
 * a pointer into it, which stays valid for the whole program.
 */
#include "tarvon2/editor/ParameterTags.h"

#include "tarvon2/editor/ElementIds.h"

namespace parametertags {

namespace {

using namespace element;

// Rows follow no order of tag or parameter, and find reads them in turn, so if a tag appeared
// twice the first row would be used. A tag absent from here, such as a menu's, makes find return
// null, and no parameter is set for it.
const Row kRows[] = {
    {VCO2MODSWITCH, 10, Rule::ClampedSet},     {TUNINGKNOB, 0, Rule::QuantisedSet},
    {CUTOFFKNOB, 1, Rule::Set},                {RESONANCEKNOB, 2, Rule::Set},
    {ENVMODKNOB, 3, Rule::Set},                {VCFTRACKINGKNOB, 4, Rule::Set},
    {ACCENTKNOB, 5, Rule::Set},                {BOOSTKNOB, 6, Rule::Set},
    {DISTORTKNOB, 7, Rule::Set},               {VOLUMEKNOB, 8, Rule::Set},
    {DISTORTIONSWITCH, 11, Rule::ClampedSet},  {VCKNOB1, 60, Rule::Set},
    {VCKNOB2, 61, Rule::Set},                  {VCKNOB3, 62, Rule::Set},
    {VCKNOB4, 63, Rule::Set},                  {VCKNOB5, 64, Rule::Set},
    {VCKNOB6, 65, Rule::Set},                  {ATTENUATOR1SWITCH, 71, Rule::FlipShown},
    {ATTENUATOR2SWITCH, 72, Rule::FlipShown},  {VCO1WAVE, 12, Rule::Set},
    {VCO1PW, 13, Rule::Set},                   {VCO1FM, 14, Rule::Set},
    {VCO1FINE, 15, Rule::QuantisedSet},        {VCO1RANGE, 16, Rule::RangeStep},
    {VCO2WAVE, 17, Rule::Set},                 {VCO2PW, 18, Rule::Set},
    {VCO2FM, 19, Rule::Set},                   {VCO2FINE, 20, Rule::QuantisedSet},
    {VCO2RANGE, 21, Rule::RangeStep},          {GLIDEKNOB, 23, Rule::Set},
    {GATEKNOB, 24, Rule::Set},                 {TRIGGERBUTTON, 68, Rule::PressToggle},
    {VCO1LEVEL, 25, Rule::Set},                {VCO2LEVEL, 26, Rule::Set},
    {NOISELEVEL, 27, Rule::Set},               {AUXLEVEL, 28, Rule::Set},
    {MGWAVE, 29, Rule::Set},                   {MGFREQ, 30, Rule::Set},
    {MGAMOUNT, 31, Rule::Set},                 {MGRETRIG, 58, Rule::ClampedPressToggle},
    {MGVCO1DEST, 33, Rule::ClampedPressToggle}, {MGVCO2DEST, 34, Rule::ClampedPressToggle},
    {MGVCFDEST, 35, Rule::ClampedPressToggle}, {MGVCADEST, 36, Rule::ClampedPressToggle},
    {MGPW1DEST, 37, Rule::ClampedPressToggle}, {MGAUDIO, 59, Rule::ClampedPressToggle},
    {MGBPMSYNC, 66, Rule::FlipNotShown},       {NGCOLOR, 22, Rule::Set},
    {SYNC12, 38, Rule::ClampedPressToggle},    {SYNC21, 39, Rule::ClampedPressToggle},
    {ACCDECAY, 40, Rule::Set},                 {ACCVOLUME, 41, Rule::Set},
    {ACCMANUAL, 43, Rule::Set},                {VCAATTACK, 44, Rule::Set},
    {VCADECAY, 45, Rule::Set},                 {VCASUSTAIN, 46, Rule::Set},
    {VCARELEASE, 47, Rule::Set},               {VCFATTACK, 48, Rule::Set},
    {VCFDECAY, 49, Rule::Set},                 {VCFSUSTAIN, 50, Rule::Set},
    {VCFRELEASE, 51, Rule::Set},               {DELAYAMOUNT, 52, Rule::SetThenDelayLed},
    {DELAYFEEDBACK, 53, Rule::Set},            {DELAYLEFT, 54, Rule::Set},
    {DELAYRIGHT, 55, Rule::Set},               {DELAYBPMSYNC, 67, Rule::FlipNotShown},
};

}  // namespace

const Row* find(int tag) {
    // This is a linear scan in which the first match wins; its cost grows with the number of rows
    // on each call.
    for (const Row& row : kRows)
        if (row.tag == tag) return &row;
    return nullptr;
}

// Entries are sorted by parameter, from 0 to 67, and each pair repeats the tag that kRows gives
// the same parameter. There are exactly 50 entries, matching kRegisteredCount. Parameters that
// kRows sets but that are not listed here get no registered control. These include the range steps
// 16 and 21, the press toggles 33 to 39, 58, 59 and 68, the flips 71 and 72, and parameters 11 and
// 43.
const Registered kRegistered[kRegisteredCount] = {
    {0, TUNINGKNOB},      {1, CUTOFFKNOB},     {2, RESONANCEKNOB},   {3, ENVMODKNOB},    {4, VCFTRACKINGKNOB},
    {5, ACCENTKNOB},      {6, BOOSTKNOB},      {7, DISTORTKNOB},     {8, VOLUMEKNOB},    {10, VCO2MODSWITCH},
    {12, VCO1WAVE},       {13, VCO1PW},        {14, VCO1FM},         {15, VCO1FINE},     {17, VCO2WAVE},
    {18, VCO2PW},         {19, VCO2FM},        {20, VCO2FINE},       {22, NGCOLOR},      {23, GLIDEKNOB},
    {24, GATEKNOB},       {25, VCO1LEVEL},     {26, VCO2LEVEL},      {27, NOISELEVEL},   {28, AUXLEVEL},
    {29, MGWAVE},         {30, MGFREQ},        {31, MGAMOUNT},       {40, ACCDECAY},     {41, ACCVOLUME},
    {44, VCAATTACK},      {45, VCADECAY},      {46, VCASUSTAIN},     {47, VCARELEASE},   {48, VCFATTACK},
    {49, VCFDECAY},       {50, VCFSUSTAIN},    {51, VCFRELEASE},     {52, DELAYAMOUNT},  {53, DELAYFEEDBACK},
    {54, DELAYLEFT},      {55, DELAYRIGHT},    {60, VCKNOB1},        {61, VCKNOB2},      {62, VCKNOB3},
    {63, VCKNOB4},        {64, VCKNOB5},       {65, VCKNOB6},        {66, MGBPMSYNC},    {67, DELAYBPMSYNC},
};

}  // namespace parametertags
