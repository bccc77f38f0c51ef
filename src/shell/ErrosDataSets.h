#pragma once

// The error handlers of the data module's datasets: post errors of the
// parameter, scratch and portal datasets and reconcile errors of the scratch
// and parameter datasets go through the error translator.

class Tdm;

// Attaches the handlers to the data module's datasets (the data module's
// creation runs it; running it again changes nothing).
void LIGA_ERROS_DATASETS(Tdm &modulo);
