// The program's entry. It grows as the launcher and the game layer arrive.
#include <cstdio>

int main(int, char**) {
    std::puts("kzclient");
    return 0;
}
