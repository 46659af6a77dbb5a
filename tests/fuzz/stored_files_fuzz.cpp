// Fuzzes every reader of stored or shipped text: the bank file and the statistics file (and
// that their saves read back as the same), INI files (and that a switch rewrite reads back as
// the switches set), the round's file, the sprite manifest, question set files and their
// headers (and that what a set plays passes the rules again), and script lines. Any
// input must end in a result, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "bank/question_bank.hpp"
#include "bank/question_check.hpp"
#include "bank/question_set.hpp"
#include "bank/rotation.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/services/ini.hpp"
#include "platform/services/settings.hpp"
#include "scores/score_table.hpp"
#include "stats/stats_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ht::BankTable bank;
    ht::parse_bank(text, bank);
    // What the save writes reads back as the same table.
    ht::BankTable back;
    ht::parse_bank(ht::serialize_bank(bank), back);
    if (back.questionbankarray != bank.questionbankarray ||
        back.totalnumberofquestions != bank.totalnumberofquestions ||
        back.numberofusedquestions != bank.numberofusedquestions) {
        std::abort();
    }
    const ht::IniDoc ini = ht::IniDoc::parse(text);
    for (const char* key : {"0", "5", "9"}) {
        (void)ini.get_number("past_scores", key, 0);
    }
    // A switch rewrite reads back as the switches it set, whatever else the file holds.
    for (const bool music : {false, true}) {
        ht::Settings read;
        std::ostringstream said;
        read.apply_ini(ht::with_sound_switches(text, music, !music), said);
        if (read.music != music || read.effects == music) {
            std::abort();
        }
    }
    ht::Rotation rotation;
    ht::parse_rotation(text, rotation);
    (void)ht::serialize_rotation(rotation, bank);
    try {
        (void)ht::SpriteCatalog::parse(text);
    } catch (const std::runtime_error&) {
        // A damaged manifest is reported, which is the outcome wanted.
    }
    // The statistics file: whatever it reads, its save reads back as the same statistics.
    const ht::ParsedStats stats = ht::parse_stats(text);
    if (stats.status == ht::StatsRead::ok) {
        const ht::ParsedStats again = ht::parse_stats(ht::serialize_stats(stats.stats));
        if (again.status != ht::StatsRead::ok || !(again.stats == stats.stats)) {
            std::abort();
        }
    }
    // A set file: what it keeps to play passes the rules whole, every record of it.
    ht::QuestionSet set;
    set.id = "fuzz";
    ht::apply_set_header(set, text);
    ht::read_set_records(set, "fuzz.txt", text);
    if (set.usable()) {
        ht::question_check::Options rules;
        rules.check_totals = false;
        rules.across_records = false;
        if (!ht::question_check::check_question_set(set.seed, rules).ok()) {
            std::abort();
        }
    }
    // The sets line of settings.ini reads back as written.
    ht::Settings sets_read;
    std::ostringstream sets_said;
    sets_read.apply_ini(ht::with_sets(text, {"builtin", "classics"}), sets_said);
    if (sets_read.sets != std::vector<std::string>{"builtin", "classics"}) {
        std::abort();
    }
    (void)ht::split_command(text);
    return 0;
}
