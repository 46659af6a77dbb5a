// Rating bands: each includes both its ends and begins one above the end of the band before.
#include "scores/awards.hpp"

namespace ht {

namespace {

struct Band {
    int last;  // highest score of the band
    std::string_view message;
};

constexpr int kTopBandFirst = 221;

constexpr std::array<Band, 6> kBands{{
    {10, "You need to watch more movies!"},
    {30, "Not bad, you've seen some movies!"},
    {70, "That is a good score."},
    {100, "Awesome! Good Job!"},
    {150, "Better than your friend scores!"},
    {220, "Pretty hard to beat your score!"},
}};

}  // namespace

std::string_view rating_message(int score) {
    if (score <= 0) {
        return "Where is your score?";
    }
    for (const Band& b : kBands) {
        if (score <= b.last) {
            return b.message;
        }
    }
    return "Genius! Do you do anything besides watch movies? ";
}

bool is_top_rating(int score) {
    return score >= kTopBandFirst;
}

}  // namespace ht
