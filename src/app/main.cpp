/*
 * Hands the command line to RunClient and exits with its result.
 */
#include "app/ClientMain.h"

int main(int argc, char** argv)
{
    return qel::RunClient(argc, argv);
}
