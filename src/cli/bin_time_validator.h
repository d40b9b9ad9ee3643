#pragma once

namespace CLI {
class Validator;
}

// The CLI11 check of a --first or --last value (ParseBinTime); its message names the
// accepted forms.
CLI::Validator BinTimeValidator();
