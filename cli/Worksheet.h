// corvane-run's worksheet modes: questions for a class, as a PDF to print and as a quiz to import.
#pragma once

class Output;

// corvane-run --worksheet PDF [--gift TEXT] [--layout L] [--steps A-B] [--seed S] [--count K]
//             [--values] [--all] FILE
// corvane-run --gift TEXT [...the same...] FILE
// The questions `--questions --seed S` picks for the steps A to B (1-12 unless given; N
// alone for one step), or K of them spread over the steps: a PDF with the program, a page
// per question and the answer key, and the same questions in the GIFT format.
// Exit 0 with the files written, 1 for bad options, an unreadable file, steps with nothing
// to ask or output that cannot be written, 2 for a program with assembly errors.
int RunWorksheet(int argc, char** argv, Output& out);
