#ifndef BUILTINEXERCISES_H
#define BUILTINEXERCISES_H

// The exercises that come with the program, in the order of the selection list. Each text is its
// language line, a line feed and the body; its lines are separated by single line feeds. The
// literals are Latin-1.
struct CBuiltInExercise
{
    const char *Title;
    const char *Text;
};

extern const CBuiltInExercise BuiltInExercises[3];

#endif // BUILTINEXERCISES_H
