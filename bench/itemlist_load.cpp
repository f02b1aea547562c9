// Loads an item list from a file the way start-up does (board preparation under the start-up
// guard) and prints what it cost the player: the reports shown and the pool labels filled.
// bench/bounds.sh runs it under /usr/bin/time on hostile files.
//
//   bench_itemlist_load FILE

#include "board/Board.h"
#include "board/ItemList.h"
#include "content/BoardTexts.h"
#include "fakes/BoardFakes.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ITEM_LIST\n", argv[0]);
        return 2;
    }
    RecordingFeedback feedback;
    Board board(feedback, feedback);
    QElapsedTimer timer;
    timer.start();
    {
        Guard startUp(feedback, QString::fromLatin1(handler::kFormLoad));
        ItemListReader items(QString::fromLocal8Bit(argv[1]));
        board.prepare(startUp, items);
    }
    qsizetype longest = 0;
    int named = 0;
    for (int k = 0; k < content::kCountryCount; ++k) {
        longest = std::max(longest, board.label(k).tag.size());
        if (board.label(k).caption != content::kPoolDesignCaption)
            ++named;
    }
    std::printf("load %lld ms, reports %d, labels filled %d, longest tag %lld characters\n",
                static_cast<long long>(timer.elapsed()), int(feedback.messages.size()), named,
                static_cast<long long>(longest));
    return 0;
}
