#ifndef DIFFRUN_H
#define DIFFRUN_H

// One run of tokens that only one of the two compared texts has.
class CDiffRun
{
public:
    int Start = -1;      // in its own text; -1 while no run is open
    int Length = 0;      // characters, at least 1 in every stored run
    int OtherStart = -1; // length of the other side's text when the run opened
    int PairIndex = -1;  // paired run in the other side's list, -1 when unpaired
};

#endif // DIFFRUN_H
