// corvane-run's practice questions: per clock step, what a student could be asked to predict.
#pragma once

class Output;

// corvane-run --questions [--layout simple|pipelined|forwarding|hazard] [--steps N] [--seed S]
//             [--json] FILE
// For each of N steps (12 unless given, on the pipelined layout unless given) the questions
// about that step and their answers, numbers in corvane.conf's number format; with --seed one
// question per step, picked as the window and the page pick it. As text, a "step K" heading
// and a line per question; with --json one line per step, a list of
// {"step", "kind", "ask", "answer", "choices"?, "wire": {"from": [ID, PORT]}?}.
// Exit 0 with the questions, 1 for bad options, an unreadable file or output that cannot be
// written, 2 for a program with assembly errors.
int RunQuestions(int argc, char** argv, Output& out);
